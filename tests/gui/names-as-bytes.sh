#!/bin/sh
# Drives the real program under Xvfb: a picture whose name is no UTF-8 opens at a first start and
# when handed over to the running instance; a file that no reader takes, given either way, gives
# its error box and the running instance goes on.
# Run through xvfb-run: names-as-bytes.sh BUILD_BIN_FOLDER
set -eu
bin="$1"
. "$(dirname "$0")/../support/desktop.sh"
begin_window_test zelnames
printf '[Zelmorand]\nfirst_time=0\n' > "$HOME/.config/Zelmorand/registry.ini"
bad="$work/$(printf 'bad\377\376.png')"
/usr/bin/convert-im6.q16 -size 40x30 xc:orange "PNG:$bad"
printf 'text\n' > "$work/notes"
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
# Fails unless the process runs.
still_runs() { # pid what
    kill -0 "$1" 2>/dev/null || { echo "$2 ended" >&2; exit 1; }
}

"$bin/Zelmorand" "$bad" &
first=$!
viewer=$(wait_for_window 'Zelmorand - \[bad')
xdotool windowactivate --sync "$viewer" key ctrl+q
ends_soon "$first" "the viewer of a name that is no UTF-8"
echo "a first start opens a name that is no UTF-8"

"$bin/Zelmorand" "$work/notes" &
first=$!
box=$(wait_for_window '^Zelmorand$')
sleep 1
xdotool windowactivate --sync "$box" key Return
ends_soon "$first" "a first start on a file without an extension, after its box,"
echo "a first start on a text without an extension says so and ends"

"$bin/Zelmorand" &
first=$!
main=$(wait_for_window '^Zelmorand$')
"$bin/Zelmorand" "$bad" &
ends_soon $! "the later start with a name that is no UTF-8"
viewer=$(wait_for_window 'Zelmorand - \[bad')
still_runs "$first" "the running instance"
echo "a name that is no UTF-8 is handed over as its bytes"
"$bin/Zelmorand" "$work/notes" &
ends_soon $! "the later start with a text without an extension"
sleep 2
box=$(xdotool search --onlyvisible --name '^Zelmorand$' | grep -v "^$main\$" | tail -1)
[ -n "$box" ] || { echo "no box for the text handed over" >&2; exit 1; }
xdotool windowactivate --sync "$box" key Return
sleep 1
still_runs "$first" "the running instance, after a text was handed over,"
echo "a text handed over gives its box and the instance goes on"
xdotool windowactivate --sync "$main" key ctrl+q 2>/dev/null || true
kill "$first" 2>/dev/null || true
wait "$first" 2>/dev/null || true
