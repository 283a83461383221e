#!/bin/sh
# Drives the real program under Xvfb with a window manager and real key events: walks the folder
# tree into a ZIP archive and into a folder inside it, converts what it lists, and checks that the
# picture arrived and that an entry climbing out of the archive went nowhere.
# Run through xvfb-run: archive-tree.sh BUILD_BIN_FOLDER
set -eu
bin="$1"
convert=/usr/bin/convert-im6.q16
. "$(dirname "$0")/../support/desktop.sh"
begin_window_test zelarchive
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR" "$work/pics" "$work/src/inner"
out="$HOME/Pictures"
"$convert" -size 40x30 xc:orange "$work/src/inner/x.jpg"
python3 - "$work" <<'PY'
import sys, zipfile
work = sys.argv[1]
picture = open(f"{work}/src/inner/x.jpg", "rb").read()
with zipfile.ZipFile(f"{work}/pics/holiday.zip", "w") as archive:
    archive.writestr("inner/x.jpg", picture)
    archive.writestr("../escape.jpg", picture)
PY
png=$(QT_QPA_PLATFORM=offscreen "$bin/zeldrive" targets images 2>/dev/null | awk -F'\t' '$2 == ".png" { print $1; exit }')
printf '[Zelmorand]\npathLaunchImages=%s\nopen_in_previous_folder=1\nfirst_time=0\nscan_zip=1\nformatOutImage=%s\npathTemp=%s\n' \
    "$work/pics" "$png" "$TMPDIR" > "$HOME/.config/Zelmorand/registry.ini"
start_window_manager

"$bin/Zelmorand" &
program=$!
main=$(wait_for_window '^Zelmorand$')
xdotool windowactivate --sync "$main"
sleep 5 # the tree walks to the start folder
# Open the start folder's branch and choose the archive: it is taken out, and says what it refused.
xdotool key Right
sleep 1
xdotool key Down
sleep 3
xdotool key Return
sleep 1
# Into the archive's branch, onto its folder.
xdotool windowactivate --sync "$main"
xdotool key Right
sleep 1
xdotool key Down
sleep 2
xdotool key ctrl+f
sleep 2
xdotool key F5
for _ in $(seq 1 300); do [ -f "$out/x.png" ] && break; sleep 0.2; done
sleep 1
size=$("$convert" "$out/x.png" -format '%w %h' info:)
[ "$size" = "40 30" ] || { echo "x.png: $size" >&2; exit 1; }
# While the run's work folder still holds the archive's folder.
taken=$(find "$work" -path '*holiday.zip/inner/x.jpg' | head -1)
[ -n "$taken" ] || { echo "the archive was not taken out below the work folder" >&2; exit 1; }
escaped=$(find "$work" -name 'escape*' | head -1)
[ -z "$escaped" ] || { echo "an entry left its archive: $escaped" >&2; exit 1; }
xdotool key Return # the box that ends the batch
sleep 1
xdotool windowactivate --sync "$(wait_for_window '^Zelmorand$')"
xdotool key ctrl+q
wait "$program"
echo "walked into an archive in the tree and converted its folder"
