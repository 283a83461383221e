#!/bin/sh
# Draws and crops with real mouse events in the viewer of the real program, on a picture zoomed
# in, scrolled and with the grid on, then checks the saved files: the pencil changed only the
# pixels of its stroke, to its colour, and the crop holds exactly the picture's own pixels.
# Every pixel of the picture has a colour of its own that says where it lies.
# Run through xvfb-run (1280x1024): viewer-mouse.sh BUILD_BIN_FOLDER
set -eu
bin="$1"
convert=/usr/bin/convert-im6.q16
. "$(dirname "$0")/../support/desktop.sh"
begin_window_test zelmouse
printf '[Zelmorand]\nfirst_time=0\nadd_a_grid=1\ngrid_width=15\ndessin_width=3\ndessin_cf=0\n' \
    > "$HOME/.config/Zelmorand/registry.ini"

write_position_pattern "$work/pattern.ppm"
"$convert" "$work/pattern.ppm" "$work/picture.png"

start_window_manager
open_viewer "$bin" "$work/picture.png" 3
# Zoom in three times (the toolbar's zoom button), then scroll down and right with the wheel.
for _ in 1 2 3; do xdotool mousemove 306 55 click 1; sleep 0.3; done
xdotool mousemove 640 500
for _ in 1 2 3 4; do xdotool click 5; sleep 0.1; done
for _ in 1 2 3 4; do xdotool click 7; sleep 0.1; done
sleep 0.5

# The pencil of the tool band: its settings dialog, then a stroke.
xdotool mousemove 17 266 click 1
sleep 1
xdotool key alt+o
sleep 0.5
xdotool mousemove 600 500 mousedown 1
for step in $(seq 1 20); do xdotool mousemove $((600 + step * 5)) $((500 + step * 2)); sleep 0.02; done
xdotool mouseup 1
sleep 0.5
xdotool key ctrl+s
sleep 1.5
xdotool key Return
sleep 0.5
cp "$work/picture.png" "$work/drawn.png"

# The rectangle crop of the tool band, dragged, then saved.
xdotool mousemove 17 125 click 1
sleep 0.5
xdotool mousemove 400 300 mousedown 1
for step in $(seq 1 16); do xdotool mousemove $((400 + step * 10)) $((300 + step * 8)); sleep 0.02; done
xdotool mouseup 1
sleep 1
xdotool key ctrl+s
sleep 1.5
xdotool key Return
sleep 0.5
xdotool key ctrl+q
wait "$program" || true

"$convert" "$work/pattern.ppm" -depth 8 "rgba:$work/pattern.rgba"
"$convert" "$work/drawn.png" -depth 8 "rgba:$work/drawn.rgba"
"$convert" "$work/picture.png" -depth 8 "rgba:$work/picture.rgba"
size=$("$convert" "$work/picture.png" -format '%w %h' info:)
python3 - "$work" $size <<'EOF'
import sys
work, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def pixels(name, w):
    data = open(f"{work}/{name}.rgba", "rb").read()
    return [tuple(data[i:i + 4]) for i in range(0, len(data), 4)], w
pattern, _ = pixels("pattern", 400)
drawn, _ = pixels("drawn", 400)
changed = [(i % 400, i // 400, p) for i, (p, q) in enumerate(zip(drawn, pattern)) if p != q]
if not 40 <= len(changed) <= 400:
    sys.exit(f"the stroke changed {len(changed)} pixels")
if {p for _, _, p in changed} != {(0, 0, 0, 255)}:
    sys.exit("the stroke left colours other than its own")
xs = [x for x, _, _ in changed]
ys = [y for _, y, _ in changed]
if max(xs) - min(xs) > 45 or max(ys) - min(ys) > 25:
    sys.exit(f"pixels changed outside the stroke: {min(xs)}-{max(xs)}, {min(ys)}-{max(ys)}")
cropped, _ = pixels("picture", width)
if not (40 <= width <= 56 and 32 <= height <= 46):
    sys.exit(f"the crop is {width} x {height}")
offsets = set()
for i, (r, g, b, a) in enumerate(cropped):
    x, y = i % width, i // width
    offsets.add(((r | (b >> 4) << 8) - x, (g | (b & 15) << 8) - y, a))
if len(offsets) != 1 or next(iter(offsets))[2] != 255:
    sys.exit(f"the crop is not the picture's own pixels: {sorted(offsets)[:5]}")
print("drew", len(changed), "pixels and cropped", width, "x", height, "at", next(iter(offsets))[:2])
EOF
