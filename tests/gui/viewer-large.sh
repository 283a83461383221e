#!/bin/sh
# A large picture in the real viewer: undo steps beyond the memory budget go to disk and come back
# exact, memory stays bounded, and an edit runs off the window's thread, so that Escape pressed
# while it runs stops it. ImageMagick judges the pictures, GNU time the memory.
# Run through xvfb-run (1280x1024): viewer-large.sh BUILD_BIN_FOLDER
set -eu
bin="$1"
convert=/usr/bin/convert-im6.q16
. "$(dirname "$0")/../support/desktop.sh"
begin_window_test zellarge
printf '[Zelmorand]\nfirst_time=0\nundo_memory=100\npathTemp=%s\n' "$work" \
    > "$HOME/.config/Zelmorand/registry.ini"
"$convert" -size 4000x3000 gradient:red-blue -swirl 200 -depth 8 "$work/large.png"

# Twelve edits of 48 MB each, undone: with a budget of 100 MB most steps are stored on disk.
/usr/bin/time -f '%M' -o "$work/peak" "$bin/zeldrive" --set Zelmorand/undo_memory=100 \
    --set Zelmorand/pathTemp="$work" viewbench undo "$work/large.png" 12 "$work/undone.png" \
    > "$work/said" 2>/dev/null
cat "$work/said"
stored=$(sed -n 's/.*, \([0-9]*\) stored/\1/p' "$work/said")
[ "${stored:-0}" -ge 9 ] || { echo "only ${stored:-0} steps were stored"; exit 1; }
grep -q '^13 versions, at 0' "$work/said" || { echo "the history was cut short"; exit 1; }
differing=$(compare -metric AE "$work/large.png" "$work/undone.png" null: 2>&1 || true)
[ "$differing" = 0 ] || { echo "undoing gave $differing other pixels"; exit 1; }
peak=$(($(cat "$work/peak") / 1024))
echo "peak $peak MB"
# Unbounded, the twelve steps alone would hold 576 MB.
[ "$peak" -lt 600 ] || { echo "memory grew to $peak MB"; exit 1; }
[ -z "$(find "$work" -name 'zelmorand-undo-*')" ] || { echo "stored steps were left behind"; exit 1; }

# In the window: a flip stopped with Escape changes nothing; a flip left to run is saved.
"$convert" -size 6000x4500 gradient:red-blue -swirl 120 -depth 8 "$work/flip.png"
"$convert" "$work/flip.png" -flip "$work/flipped.png"
cp "$work/flip.png" "$work/source.png"
start_window_manager
open_viewer "$bin" "$work/flip.png" 4
xdotool mousemove 248 27 click 1 sleep 0.5 key i
sleep 0.15
xdotool key Escape
sleep 3
xdotool key ctrl+s
sleep 6
xdotool key Return
sleep 1
differing=$(compare -metric AE "$work/source.png" "$work/flip.png" null: 2>&1 || true)
[ "$differing" = 0 ] || { echo "Escape did not stop the flip: $differing pixels changed"; exit 1; }
xdotool windowactivate --sync "$viewer"
xdotool mousemove 248 27 click 1 sleep 0.5 key i
# Saved every few seconds until the flip, which a busy machine makes slower, has reached the file.
for attempt in $(seq 1 12); do
    sleep 5
    xdotool windowactivate --sync "$viewer" key ctrl+s
    sleep 6
    xdotool key Return
    sleep 1
    differing=$(compare -metric AE "$work/flipped.png" "$work/flip.png" null: 2>&1 || true)
    [ "$differing" = 0 ] && break
done
xdotool key ctrl+q
for attempt in $(seq 1 30); do
    kill -0 "$program" 2>/dev/null || break
    sleep 1
done
[ "$differing" = 0 ] || { echo "the saved flip differs from ImageMagick's in $differing pixels"; exit 1; }
echo "stored $stored steps, exact after undo, peak $peak MB; Escape stopped a flip"
