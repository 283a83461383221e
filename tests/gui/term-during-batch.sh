#!/bin/sh
# Drives the real program under Xvfb: TERM while the main window converts a batch ends the
# program within moments, as a log-out would, with its settings written and its work folders
# removed, instead of waiting for the batch's worker.
# Run through xvfb-run: term-during-batch.sh BUILD_BIN_FOLDER
set -eu
bin="$1"
convert=/usr/bin/convert-im6.q16
. "$(dirname "$0")/../support/desktop.sh"
begin_window_test zelterm
export TMPDIR="$work/tmp"
mkdir -p "$work/pics" "$TMPDIR"
out="$HOME/Pictures" # the target folder of a first start
"$convert" -size 2400x1800 plasma:fractal -seed 7 -quality 95 "$work/photo.jpg" 2>/dev/null
for number in $(seq 10 49); do cp "$work/photo.jpg" "$work/pics/photo $number.jpg"; done
png=$(QT_QPA_PLATFORM=offscreen "$bin/zeldrive" targets images 2>/dev/null | awk -F'\t' '$2 == ".png" { print $1; exit }')
settings="$HOME/.config/Zelmorand/registry.ini"
printf '[Zelmorand]\npathLaunchImages=%s\nopen_in_previous_folder=1\nfirst_time=0\nformatOutImage=%s\n' \
    "$work/pics" "$png" >"$settings"
start_window_manager

convert_the_folder "$bin"
for _ in $(seq 1 300); do [ -f "$out/photo 10.png" ] && break; sleep 0.1; done
[ -f "$out/photo 10.png" ] || { echo "the batch did not start" >&2; exit 1; }
[ -n "$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -name 'zel*' -type d)" ] \
    || { echo "the run made no work folder" >&2; exit 1; }
kill -TERM "$program"
ended=""
for tenth in $(seq 1 30); do
    kill -0 "$program" 2>/dev/null || { ended=$tenth; break; }
    sleep 0.1
done
[ -n "$ended" ] || { echo "the program still ran 3 s after TERM" >&2; exit 1; }
wait "$program" 2>/dev/null || true
converted=$(find "$out" -name '*.png' | wc -l)
[ "$converted" -lt 40 ] || { echo "the batch ran to its end before TERM was taken" >&2; exit 1; }
grep -q '^formatOutImage=' "$settings" && grep -q '^pathTemp=' "$settings" \
    || { echo "the settings were not written: $(cat "$settings")" >&2; exit 1; }
left=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -name 'zel*')
[ -z "$left" ] || { echo "TERM left the work folders $left" >&2; exit 1; }
echo "TERM ended the batch and the program in ${ended}00 ms after $converted pictures"
