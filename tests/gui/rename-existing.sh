#!/bin/sh
# Drives the real program under Xvfb: with "ask if the target exists" on, a conversion whose
# target exists is renamed in the question to the name of another existing file; that name is
# asked about again, renamed once more, and neither existing file changes.
# Run through xvfb-run: rename-existing.sh BUILD_BIN_FOLDER
set -eu
bin="$1"
convert=/usr/bin/convert-im6.q16
. "$(dirname "$0")/../support/desktop.sh"
begin_window_test zelrename
mkdir -p "$work/pics"
out="$HOME/Pictures" # the target folder of a first start
"$convert" -size 320x240 plasma:fractal -seed 4 "$work/pics/photo.jpg" 2>/dev/null
"$convert" -size 10x10 xc:red "$out/photo.png"
"$convert" -size 20x20 xc:blue "$out/other.png"
sums=$(cd "$out" && sha256sum photo.png other.png)
png=$(QT_QPA_PLATFORM=offscreen "$bin/zeldrive" targets images 2>/dev/null | awk -F'\t' '$2 == ".png" { print $1; exit }')
printf '[Zelmorand]\npathLaunchImages=%s\nopen_in_previous_folder=1\nfirst_time=0\nformatOutImage=%s\naskIfExists=1\n' \
    "$work/pics" "$png" >"$HOME/.config/Zelmorand/registry.ini"
start_window_manager

# answer_rename NAME: in the question about an existing file, choose 重命名 and type NAME.
answer_rename() {
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --name '^Zelmorand$' 2>/dev/null | wc -l | grep -q '^[2-9]' && break
        sleep 0.2
    done
    sleep 1
    xdotool key Down Down
    sleep 0.3
    xdotool key Tab
    xdotool type "$1"
    xdotool key Return
    sleep 1
}

convert_the_folder "$bin"
answer_rename other
answer_rename free
for _ in $(seq 1 100); do [ -f "$out/free.png" ] && break; sleep 0.2; done
sleep 1
xdotool key Return # the box that ends the batch
sleep 1
xdotool windowactivate --sync "$(wait_for_window '^Zelmorand$')"
xdotool key ctrl+q
wait "$program" || true
size=$("$convert" "$out/free.png" -format '%w %h' info: 2>&1) || true
[ "$size" = "320 240" ] || { echo "free.png: $size" >&2; exit 1; }
[ "$(cd "$out" && sha256sum photo.png other.png)" = "$sums" ] || {
    echo "an existing file was replaced" >&2
    exit 1
}
echo "a renamed target that exists was asked about again"
