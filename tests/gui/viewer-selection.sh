#!/bin/sh
# Crops the real viewer's picture with the mouse and checks the saved file with ImageMagick: a drag
# from picture point (50,40) to (250,190) keeps 200 x 150 pixels starting at (50,40), with the
# rectangle at the first zoom and with the ellipse zoomed in. The screen place of a picture point
# is found on a screenshot: every pixel of the picture has a colour of its own.
# Run through xvfb-run (1280x1024): viewer-selection.sh BUILD_BIN_FOLDER [SCREENSHOT_FOLDER]
set -eu
bin="$1"
shots="${2:-}"
convert=/usr/bin/convert-im6.q16
. "$(dirname "$0")/../support/desktop.sh"
begin_window_test zelselect
printf '[Zelmorand]\nfirst_time=0\n' > "$HOME/.config/Zelmorand/registry.ini"

write_position_pattern "$work/pattern.ppm"
start_window_manager

# Prints the screen point where the picture's pixel X,Y begins.
screen_point() { # x y
    import -window root -depth 8 "rgb:$work/screen.rgb"
    python3 - "$work/screen.rgb" $(xdotool getdisplaygeometry | cut -d' ' -f1) "$1" "$2" <<'PY'
import sys
pixels = open(sys.argv[1], "rb").read()
width, x, y = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
colour = bytes([x & 255, y & 255, ((x >> 8) << 4) | (y >> 8)])
at = pixels.find(colour)
while at >= 0 and at % 3:
    at = pixels.find(colour, at + 1)
if at < 0:
    sys.exit(f"picture point {x},{y} is not on the screen")
print(at // 3 % width, at // 3 // width)
PY
}

# Opens a fresh copy, zooms in ZOOMS times, drags the crop tool at band height TOOL over the
# picture from (50,40) to (250,190) and saves in place.
crop() { # name zooms tool
    "$convert" "$work/pattern.ppm" "$work/$1.png"
    open_viewer "$bin" "$work/$1.png" 2
    for _ in $(seq 1 "$2"); do xdotool mousemove 306 55 click 1; sleep 0.3; done
    xdotool mousemove 700 80
    sleep 0.5
    from=$(screen_point 50 40)
    to=$(screen_point 250 190)
    xdotool mousemove 17 "$3" click 1
    sleep 0.5
    xdotool mousemove $from mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        set -- "$1" "$2" "$3" $from $to
        xdotool mousemove $(($4 + ($6 - $4) * step / 8)) $(($5 + ($7 - $5) * step / 8))
        sleep 0.03
    done
    xdotool mouseup 1
    sleep 1
    [ -z "$shots" ] || import -window root "$shots/selection-$1.png"
    xdotool key ctrl+s
    sleep 1.5
    xdotool key Return
    sleep 0.5
    xdotool key ctrl+q
    wait "$program" || true
}

crop rectangle 0 125
crop ellipse 1 181
for name in rectangle ellipse; do
    size=$(identify -format '%wx%h' "$work/$name.png")
    [ "$size" = 200x150 ] || { echo "the $name crop is $size"; exit 1; }
    # The middle pixel is the picture's (150,115); the rectangle's corner is its (50,40).
    middle=$("$convert" "$work/$name.png" -alpha off -format '%[pixel:p{100,75}]' info:)
    expected=$("$convert" "$work/pattern.ppm" -format '%[pixel:p{150,115}]' info:)
    [ "$middle" = "$expected" ] || { echo "the $name crop is shifted: $middle"; exit 1; }
done
corner=$("$convert" "$work/rectangle.png" -format '%[pixel:p{0,0}]' info:)
[ "$corner" = "$("$convert" "$work/pattern.ppm" -format '%[pixel:p{50,40}]' info:)" ] \
    || { echo "the rectangle starts at $corner"; exit 1; }
echo "both crops are 200 x 150 from (50,40)"
