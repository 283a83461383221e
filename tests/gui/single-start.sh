#!/bin/sh
# Drives the real program under Xvfb with a window manager: a later start with a slide show
# leaves the running instance alone, a later start with a picture hands it over to the viewer,
# and a first start with a picture that cannot be read ends once its error box is closed.
# Run through xvfb-run: single-start.sh BUILD_BIN_FOLDER
set -eu
bin="$1"
. "$(dirname "$0")/../support/desktop.sh"
begin_window_test zelstart
printf '[Zelmorand]\nfirst_time=0\n' > "$HOME/.config/Zelmorand/registry.ini"
printf 'not a slide show\n' > "$work/show.dia"
cp "$work/show.dia" "$work/show.DIA"
cp "$work/show.dia" "$work/show.diax"
/usr/bin/convert-im6.q16 -size 40x30 xc:orange "$work/handed.png"
printf 'these bytes are no picture' > "$work/broken.png"
start_window_manager

# Ends within ten seconds with code 0, or fails the test.
ends_soon() { # pid what
    for _ in $(seq 1 50); do
        kill -0 "$1" 2>/dev/null || { wait "$1"; return 0; }
        sleep 0.2
    done
    echo "$2 is still running" >&2
    exit 1
}

"$bin/Zelmorand" &
first=$!
main=$(wait_for_window '^Zelmorand$')
for show in show.dia show.DIA show.diax; do
    "$bin/Zelmorand" "$work/$show" &
    ends_soon $! "the later start with $show"
done
sleep 2
if xdotool search --onlyvisible --name '放映幻灯片' >/dev/null 2>&1; then
    echo "a later start with a slide show opened the editor in the running instance" >&2
    exit 1
fi
"$bin/Zelmorand" "$work/handed.png" &
ends_soon $! "the later start with a picture"
wait_for_window 'handed.png' >/dev/null
echo "a slide show is not handed over; a picture is"
xdotool windowactivate --sync "$main" key ctrl+q 2>/dev/null || true
kill "$first" 2>/dev/null || true
wait "$first" 2>/dev/null || true

"$bin/Zelmorand" "$work/broken.png" &
program=$!
box=$(wait_for_window '^Zelmorand$')
sleep 1
xdotool windowactivate --sync "$box" key Return
ends_soon "$program" "a first start whose picture cannot be read, after its error box,"
echo "a first start with an unreadable picture ends after its box"
