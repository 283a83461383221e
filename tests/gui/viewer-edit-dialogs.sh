#!/bin/sh
# Drives the viewer's resize, preset resize, rotate and shear dialogs of the real program with real
# key events: "测试" shows the result (in the viewer, or in the dialog's own preview), "撤消" takes it
# back, "取消" leaves the picture as it was, "确定" applies; the angles take 0 to 100 and no more.
# Each saved file is judged against ImageMagick's command for the step, run on the file before it.
# Run through xvfb-run (1280x1024): viewer-edit-dialogs.sh BUILD_BIN_FOLDER
set -eu
bin="$1"
convert=/usr/bin/convert-im6.q16
compare=/usr/bin/compare-im6.q16
. "$(dirname "$0")/../support/desktop.sh"
begin_window_test zeledit
printf '[Zelmorand]\nfirst_time=0\n' > "$HOME/.config/Zelmorand/registry.ini"

write_position_pattern "$work/pattern.ppm"
"$convert" "$work/pattern.ppm" "$work/picture.png"
cp "$work/picture.png" "$work/step0.png"
start_window_manager

keys() { xdotool key --delay 150 "$@"; sleep 0.5; }
typed() { xdotool type --delay 80 "$1"; sleep 0.3; }
shot() { import -window root -depth 8 "rgb:$work/$1.rgb"; }

# Opens a dialog from the "强调" menu with the keys given, out of the picture's way; its focus is
# on "确定", whose tab order goes on to "测试", "撤消", "取消" and then the dialog's own controls.
open_dialog() { # title keys...
    title="$1"
    shift
    xdotool windowactivate --sync "$viewer"
    xdotool key alt+n
    sleep 0.5
    keys "$@"
    dialog=$(wait_for_window "$title")
    xdotool windowmove "$dialog" 900 760
    xdotool windowactivate --sync "$dialog"
    sleep 0.5
}

# Fails unless the picture area of two screenshots is the same (the dialog's frame lies below it).
same_view() { # first second what
    python3 - "$work/$1.rgb" "$work/$2.rgb" "$3" <<'PY'
import sys
width, top, bottom = 1280, 108, 715
a, b = (open(name, "rb").read()[3 * width * top:3 * width * bottom] for name in sys.argv[1:3])
if a != b:
    sys.exit(f"{sys.argv[3]}: the viewer does not show the picture as it was")
PY
}

# Fails unless the screenshot shows every pixel of the picture, one screen pixel each.
view_shows() { # shot picture.png what
    "$convert" "$2" -depth 8 "rgb:$work/shown.rgb"
    python3 - "$work/$1.rgb" "$work/shown.rgb" $("$convert" "$2" -format '%w %h' info:) "$3" <<'PY'
import sys
screen, picture = (open(name, "rb").read() for name in sys.argv[1:3])
width, height, what = int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
at = screen.find(picture[:3 * width])
while at >= 0 and at % 3:
    at = screen.find(picture[:3 * width], at + 1)
if at < 0:
    sys.exit(f"{what}: the trial is not shown")
row = 3 * 1280
for y in range(height):
    if screen[at + y * row:at + y * row + 3 * width] != picture[3 * width * y:3 * width * (y + 1)]:
        sys.exit(f"{what}: row {y} of the trial is not shown as it is")
PY
}

# Saves the viewer's picture in place and keeps a copy as stepN.png.
save_step() { # N
    xdotool windowactivate --sync "$viewer"
    keys ctrl+s
    sleep 1
    keys Return
    cp "$work/picture.png" "$work/step$1.png"
}

# Judges stepN.png against ImageMagick's command on step N-1: the same size and, sample by sample,
# at most one level in a hundred apart on average.
judge_step() { # N what options...
    step=$1
    what=$2
    shift 2
    "$convert" "$work/step$((step - 1)).png" "$@" +repage -alpha off "$work/expected$step.png"
    "$convert" "$work/step$step.png" -alpha off "$work/saved$step.png"
    got=$("$convert" "$work/saved$step.png" -format '%wx%h' info:)
    wanted=$("$convert" "$work/expected$step.png" -format '%wx%h' info:)
    [ "$got" = "$wanted" ] || { echo "$what: saved $got, the command gives $wanted" >&2; exit 1; }
    error=$("$compare" -metric RMSE "$work/saved$step.png" "$work/expected$step.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    python3 -c "import sys; sys.exit(0 if float('$error') <= 0.01 else 1)" ||
        { echo "$what: RMSE $error against the command" >&2; exit 1; }
    echo "$what: $got, RMSE $error against convert $*"
}

open_viewer "$bin" "$work/picture.png" 2
shot before

# Free resize: a first trial at 50 x 40, then one at 200 x 150 (made from the picture, not from
# the first trial), undone; a trial cancelled; then 200 x 150 with Lanczos applied.
resize_fields() { # width height filter
    keys Tab Tab Tab Tab ctrl+a
    typed "$1"
    keys Tab ctrl+a
    typed "$2"
    keys Tab Tab
    typed "$3"
    keys Tab # back on "确定"
}
open_dialog "调整大小" z
resize_fields 50 40 Point
keys Tab space shift+Tab
resize_fields 200 150 Point
keys Tab space
sleep 1
shot trial
"$convert" "$work/step0.png" -filter Point -resize '200x150!' "$work/trial.png"
view_shows trial "$work/trial.png" "resize test"
keys Tab space # "撤消"
shot undone
same_view before undone "resize undo"
keys shift+Tab space # "测试" again, then "取消"
sleep 1
keys Escape
shot cancelled
same_view before cancelled "resize cancel"
save_step 1
judge_step 1 "resize cancelled"

open_dialog "调整大小" z
resize_fields 200 150 Lanczos
keys space
save_step 2
judge_step 2 "resize 200 x 150" -filter Lanczos -resize '200x150!'

# Keeping the proportions fits the picture into the typed size.
open_dialog "调整大小" z
keys Tab Tab Tab Tab ctrl+a
typed 300
keys Tab ctrl+a
typed 300
keys Tab space Tab
typed Lanczos
keys Tab space
save_step 3
judge_step 3 "resize kept within 300 x 300" -filter Lanczos -resize 300x300

# Preset resize, no trial: cancelled, then "一半大小" (row 14) resampled with Lanczos, then
# "双倍大小" (row 15) the quick way, which takes the nearest pixels.
open_dialog "调整大小" Up Up Up Return
keys Escape
save_step 4
judge_step 4 "preset cancelled"
open_dialog "调整大小" Up Up Up Return
keys Tab Tab Home Down Down Down Down Down Down Down Down Down Down Down Down Down Down
keys Return
save_step 5
half=$("$convert" "$work/step4.png" -format '%[fx:int(w/2)]x%[fx:int(h/2)]' info:)
judge_step 5 "preset half size" -filter Lanczos -resize "$half!"
open_dialog "调整大小" Up Up Up Return
keys Tab Tab Home Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down
keys Tab Down Return
save_step 6
double=$("$convert" "$work/step5.png" -format '%[fx:w*2]x%[fx:h*2]' info:)
judge_step 6 "preset double size, quickly" -filter Point -resize "$double!"

# Rotate: the trial shows in the dialog's preview and Undo takes it back with the angle; a trial
# cancelled; then the largest angle anticlockwise (the direction it opens with). A digit more is
# refused, and the arrow beyond 100 wraps to 0.
xdotool windowactivate --sync "$viewer"
shot beforerotate
open_dialog "旋转" r
shot opened
keys Tab Tab Tab Tab ctrl+a
typed 30
keys Tab Tab Tab Tab space # "测试"
sleep 1
shot tried
if python3 - "$work/opened.rgb" "$work/tried.rgb" <<'PY'
import sys
a, b = (open(name, "rb").read() for name in sys.argv[1:3])
sys.exit(0 if a == b else 1)
PY
then
    echo "rotate test: the preview did not change" >&2
    exit 1
fi
keys Tab space # "撤消"
keys shift+Tab shift+Tab # back on "确定", as the dialog opened
shot untried
cmp -s "$work/opened.rgb" "$work/untried.rgb" || { echo "rotate undo: the dialog is not as it opened" >&2; exit 1; }
keys Tab space
sleep 1
keys Escape
shot cancelled
same_view beforerotate cancelled "rotate cancel"
save_step 7
judge_step 7 "rotate cancelled"
open_dialog "旋转" r
keys Tab Tab Tab Tab ctrl+a
typed 1005
keys Up Down
keys Tab Tab Tab space # "确定"
save_step 8
judge_step 8 "rotate 100 anticlockwise" -background white -rotate -100

# Shear: both angles clockwise, the largest on the X axis.
open_dialog "修剪" s
keys Tab Tab Tab Tab ctrl+a
typed 100
keys Tab ctrl+a
typed 20
keys Tab Right Tab Tab space # clockwise, then "确定"
save_step 9
judge_step 9 "shear 100 x 20 clockwise" -background white -shear 100x20

xdotool windowactivate --sync "$viewer"
xdotool key ctrl+q
wait "$program" || true
