#!/bin/sh
# A long effect in the real viewer's effects chooser: Apply says how far it is, Escape stops it at
# once, the chooser stays open and the picture stays as it was. ImageMagick judges the saved file.
# Run through xvfb-run (1280x1024): effects-stop.sh BUILD_BIN_FOLDER [SCREENSHOT_FOLDER]
set -eu
bin="$1"
shots="${2:-}"
convert=/usr/bin/convert-im6.q16
. "$(dirname "$0")/../support/desktop.sh"
begin_window_test zeleffects
printf '[Zelmorand]\nfirst_time=0\npathTemp=%s\n' "$work" > "$HOME/.config/Zelmorand/registry.ini"
# A noisy photograph-like picture: segmenting it with the finest clusters takes minutes.
"$convert" -size 1600x1200 -seed 3 plasma:fractal -depth 8 "$work/cloudy.png"
cp "$work/cloudy.png" "$work/source.png"
start_window_manager
open_viewer "$bin" "$work/cloudy.png" 3
# 滤镜 > 减弱杂点 opens the chooser on the noise reduction; the next effect is the segmentation.
xdotool key alt+t sleep 0.5 key r
chooser=$(wait_for_window '滤镜$')
xdotool windowactivate --sync "$chooser"
sleep 1
xdotool key Down sleep 0.5 key Tab sleep 0.3 key Right
sleep 4 # the preview of the small sample
xdotool key alt+a
sleep 5
[ -z "$shots" ] || import -window root "$shots/effects-progress.png"
stopped_at=$(date +%s)
xdotool key Escape
sleep 1
[ -z "$shots" ] || import -window root "$shots/effects-stopped.png"
# The chooser is still open and answers at once: Escape now closes it.
xdotool search --onlyvisible --name '滤镜$' >/dev/null || { echo "Escape closed the chooser"; exit 1; }
xdotool key Escape
for attempt in $(seq 1 20); do
    xdotool search --onlyvisible --name '滤镜$' >/dev/null 2>&1 || break
    sleep 0.5
done
answered=$(($(date +%s) - stopped_at))
xdotool search --onlyvisible --name '滤镜$' >/dev/null 2>&1 && { echo "the chooser did not answer after Escape"; exit 1; }
[ "$answered" -le 8 ] || { echo "the effect went on for $answered s after Escape"; exit 1; }
xdotool windowactivate --sync "$viewer" key ctrl+s
sleep 4
xdotool key Return
sleep 1
xdotool key ctrl+q
for attempt in $(seq 1 30); do
    kill -0 "$program" 2>/dev/null || break
    sleep 1
done
differing=$(compare -metric AE "$work/source.png" "$work/cloudy.png" null: 2>&1 || true)
[ "$differing" = 0 ] || { echo "the stopped effect changed $differing pixels"; exit 1; }
echo "Escape stopped the segmentation; the chooser answered within $answered s and the picture is unchanged"
