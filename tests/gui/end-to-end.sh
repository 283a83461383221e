#!/bin/sh
# Drives the real program under Xvfb with a window manager, real key events and an empty home:
# browse a folder, convert it, then edit and save a picture in the viewer; checks the files.
# Run through xvfb-run: end-to-end.sh BUILD_BIN_FOLDER
set -eu
bin="$1"
convert=/usr/bin/convert-im6.q16
. "$(dirname "$0")/../support/desktop.sh"
begin_window_test zele2e
mkdir -p "$work/pics"
out="$HOME/Pictures" # the target folder of a first start
for seed in 1 2 3; do "$convert" -size 320x240 plasma:fractal -seed "$seed" "$work/pics/photo $seed.jpg" 2>/dev/null; done
png=$(QT_QPA_PLATFORM=offscreen "$bin/zeldrive" targets images 2>/dev/null | awk -F'\t' '$2 == ".png" { print $1; exit }')
printf '[Zelmorand]\npathLaunchImages=%s\nopen_in_previous_folder=1\nfirst_time=0\nformatOutImage=%s\n' \
    "$work/pics" "$png" > "$HOME/.config/Zelmorand/registry.ini"
start_window_manager

# Browse the folder, put it whole into the selection, convert it.
convert_the_folder "$bin"
for _ in $(seq 1 300); do [ -f "$out/photo 3.png" ] && break; sleep 0.2; done
sleep 1
for seed in 1 2 3; do
    size=$("$convert" "$out/photo $seed.png" -format '%w %h' info:)
    [ "$size" = "320 240" ] || { echo "photo $seed.png: $size" >&2; exit 1; }
done
xdotool key Return # the box that ends the batch
sleep 1
xdotool windowactivate --sync "$(wait_for_window '^Zelmorand$')"
xdotool key ctrl+q
wait "$program"
grep -q formatOutImage "$HOME/.config/Zelmorand/registry.ini"
echo "converted a folder through the main window"

# Open a picture in the viewer, invert its colours, save it.
before=$("$convert" "$out/photo 1.png" -format '%[fx:int(mean.r*65535)]' info:)
"$bin/Zelmorand" "$out/photo 1.png" &
program=$!
viewer=$(wait_for_window 'photo 1.png')
xdotool windowactivate --sync "$viewer"
sleep 3
xdotool key alt+c
sleep 0.5
xdotool key n
sleep 2
xdotool key ctrl+s
sleep 2
xdotool key Return
sleep 0.5
xdotool windowactivate --sync "$viewer"
xdotool key ctrl+q
wait "$program" || true
after=$("$convert" "$out/photo 1.png" -format '%[fx:int(mean.r*65535)]' info:)
[ $((before + after)) -ge 65530 ] && [ $((before + after)) -le 65540 ] || {
    echo "the saved picture is not the inverted one: $before + $after" >&2
    exit 1
}
echo "edited and saved a picture in the viewer"
