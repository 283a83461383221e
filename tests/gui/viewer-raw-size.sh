#!/bin/sh
# Opens a picture without a header in the viewer of the real program: it asks the picture's size
# ("请输入图像的大小:") as a conversion does, and shows the pixels read at the size typed.
# Run through xvfb-run (1280x1024): viewer-raw-size.sh BUILD_BIN_FOLDER
set -eu
bin="$1"
. "$(dirname "$0")/../support/desktop.sh"
begin_window_test zelrawsize
printf '[Zelmorand]\nfirst_time=0\n' > "$HOME/.config/Zelmorand/registry.ini"
head -c 1024 /dev/urandom > "$work/raw.yuv"
start_window_manager

"$bin/Zelmorand" "$work/raw.yuv" &
asked=$(wait_for_window "^ Zelmorand$")
xdotool windowactivate --sync "$asked"
sleep 0.5
# The two number fields lie under the note; each is chosen with a click and typed over.
for y in 66 95; do
    xdotool mousemove --window "$asked" 83 "$y" click 1 key ctrl+a
    xdotool type --delay 80 16
done
sleep 0.3
xdotool key Return
viewer=$(wait_for_window "raw.yuv") || { echo "the viewer does not show the picture" >&2; exit 1; }
if xdotool search --onlyvisible --name "^Zelmorand$" >/dev/null 2>&1; then
    echo "an error box came instead of the picture" >&2
    exit 1
fi
echo "the size was asked and the picture shown ($viewer)"
