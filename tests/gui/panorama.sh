#!/bin/sh
# Makes a panorama of three pictures chosen in the real main window's file list and checks the
# picture with ImageMagick: each lies to the right of the one before, in the list's order.
# Run through xvfb-run (1400x900): panorama.sh BUILD_BIN_FOLDER [SCREENSHOT_FOLDER]
set -eu
bin="$1"
shots="${2:-}"
convert=/usr/bin/convert-im6.q16
. "$(dirname "$0")/../support/desktop.sh"
begin_window_test zelpanorama
export TMPDIR="$work/temporary"
mkdir -p "$work/pics" "$TMPDIR"
"$convert" -size 120x90 xc:red "$work/pics/p1.png"
"$convert" -size 120x90 xc:lime "$work/pics/p2.png"
"$convert" -size 120x90 xc:blue "$work/pics/p3.png"
printf '[Zelmorand]\npathLaunchImages=%s\nopen_in_previous_folder=1\nfirst_time=0\n' \
    "$work/pics" > "$HOME/.config/Zelmorand/registry.ini"
start_window_manager

"$bin/Zelmorand" &
program=$!
main=$(wait_for_window '^Zelmorand$')
xdotool windowactivate --sync "$main"
sleep 5 # the tree and the list are read
[ -z "$shots" ] || import -window root "$shots/panorama-main.png"
# Choose p1 to p3 in the file list, then 其他 > 创建全景 and 创建图像.
xdotool mousemove 540 367 click 1
sleep 0.3
xdotool keydown shift mousemove 819 367 click 1 keyup shift
sleep 0.5
xdotool key alt+m
sleep 0.5
xdotool key Down Down Down Down Down Return
sleep 1
[ -z "$shots" ] || import -window root "$shots/panorama-dialog.png"
xdotool key Return
panorama=
for _ in $(seq 1 100); do
    panorama=$(find "$TMPDIR" -name 'panorama*.jpg' | head -1)
    [ -n "$panorama" ] && break
    sleep 0.2
done
[ -n "$panorama" ] || { echo "no panorama was made"; exit 1; }
viewer=$(wait_for_window 'panorama')
sleep 2
[ -z "$shots" ] || import -window root "$shots/panorama-viewer.png"
cp "$panorama" "$work/panorama.jpg"
xdotool windowactivate --sync "$viewer" key ctrl+q
sleep 1
xdotool windowactivate --sync "$main" key ctrl+q
wait "$program" || true

size=$(identify -format '%wx%h' "$work/panorama.jpg")
[ "$size" = 360x90 ] || { echo "the panorama is $size"; exit 1; }
# The middle of each third, as red, green and blue levels of 0 to 255.
order=
for x in 60 180 300; do
    order="$order $("$convert" "$work/panorama.jpg" -format \
        '%[fx:int(255*p{'$x',45}.r+0.5)],%[fx:int(255*p{'$x',45}.g+0.5)],%[fx:int(255*p{'$x',45}.b+0.5)]' info:)"
done
echo "left to right:$order"
python3 - $order <<'PY'
import sys
expected = [(255, 0, 0), (0, 255, 0), (0, 0, 255)]
for name, seen, want in zip(["p1", "p2", "p3"], sys.argv[1:], expected):
    levels = [int(v) for v in seen.split(",")]
    if max(abs(a - b) for a, b in zip(levels, want)) > 8:
        sys.exit(f"{name} is not in its place: {levels}")
PY
