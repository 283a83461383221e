#!/bin/sh
# Makes a self-showing picture program from the viewer of the real program, with real key
# events, starts it, grabs its window and compares the window's pixels with the picture's.
# Run through xvfb-run: self-showing.sh BUILD_BIN_FOLDER
set -eu
bin="$1"
convert=/usr/bin/convert-im6.q16
. "$(dirname "$0")/../support/desktop.sh"
begin_window_test zelexe
printf '[Zelmorand]\nfirst_time=0\n[EXE]\ntitle=假日 窗口\n' > "$HOME/.config/Zelmorand/registry.ini"
# Fewer than 256 colours, so that the program's palette keeps every pixel; an odd width, so that
# each row of the picture is padded.
"$convert" -size 101x37 gradient:red-blue -colors 60 \( -size 101x20 xc:yellow \) -append \
    -type TrueColor "PNG24:$work/假日 photo.png"

start_window_manager
"$bin/Zelmorand" "$work/假日 photo.png" &
program=$!
viewer=$(wait_for_window 'photo.png')
xdotool windowactivate --sync "$viewer"
sleep 3
# 图像 > 创建 EXE 图像, then OK in the dialog with its 256 colours and the message that follows.
xdotool key alt+i
sleep 0.5
xdotool key x
sleep 1
xdotool key Return
built="$HOME/Pictures/假日 photo"
for _ in $(seq 1 100); do [ -x "$built" ] && break; sleep 0.2; done
[ -x "$built" ] || { echo "no program was made" >&2; exit 1; }
sleep 1
xdotool key Return
sleep 0.5
xdotool windowactivate --sync "$viewer"
xdotool key ctrl+q
wait "$program" || true

# The program shows its picture in a window of its own size.
"$built" &
shown=$!
window=$(wait_for_window '^假日 窗口$')
sleep 1
import -window "$window" "$work/window.png"
kill "$shown"
size=$("$convert" "$work/window.png" -format '%w %h' info:)
[ "$size" = "101 57" ] || { echo "the window is $size" >&2; exit 1; }
differing=$(compare -metric AE "$work/window.png" "$work/假日 photo.png" null: 2>&1) || true
[ "$differing" = "0" ] || { echo "$differing pixels differ from the picture" >&2; exit 1; }
echo "the self-showing program shows the picture's own pixels"
