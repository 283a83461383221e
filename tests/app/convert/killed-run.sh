#!/bin/bash
# Kills a conversion while Ghostscript renders the page of its source document, and checks that
# the helper ends with it and that the next run removes the work folders it left, and nothing
# else: not a folder that a living process holds, nor a folder merely named alike, in the
# system's temporary folder or in the one of the settings. A run ended by TERM removes its work
# folders itself, and a write past the file-size limit fails its file and leaves no part file.
# Run: killed-run.sh BUILD_BIN_FOLDER
set -euo pipefail
bin="$1"
work="$(mktemp -d /tmp/zelkilledrun-XXXXXX)"
# Helpers that outlived their run are ended by their process ids.
trap 'for left in $(helpers); do kill -KILL "$left" 2>/dev/null; done; rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export TMPDIR="$work/tmp"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR" "$work/out" && chmod 700 "$XDG_RUNTIME_DIR"
failures=0
complain() {
    echo "$*" >&2
    failures=$((failures + 1))
}
# A document whose one page takes Ghostscript ten seconds and more.
printf '%%!PS-Adobe-3.0\n1 1 300000000 { pop } for\n0 0 100 100 rectfill showpage\n' \
    >"$work/slow.ps"
# The helper is Ghostscript reading the document; the run itself, whose arguments name the
# document too, is none.
helpers() { pgrep -f -- "^gs .*$work/slow.ps" || true; }
# Waits for the helpers to be there (or gone): on a machine that runs every test at once a start
# takes many seconds, so each wait ends at its event and only one that never comes meets the bound.
wait_for_helpers() { # there|gone
    for _ in $(seq 1200); do
        case "$1:$(helpers)" in there:?* | gone:) return 0 ;; esac
        sleep 0.05
    done
    return 1
}

"$bin/zeldrive" convert images .png "$work/out" "$work/slow.ps" >/dev/null 2>&1 &
pid=$!
wait_for_helpers there || complain "Ghostscript never started"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
wait_for_helpers gone || complain "helpers outlived the killed run: $(helpers)"
left=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -name 'zel*' -type d)
[ -n "$left" ] || complain "the killed run left no work folder to clear"

# What must stay: a marked work folder that a living process holds, and a user's folders named
# alike, with photographs in them, here and in a temporary folder of the settings.
mkdir "$TMPDIR/zel-gs-Living" "$TMPDIR/zelmorand-keep" "$TMPDIR/zelhome-abcdef"
mark=$(find $left -maxdepth 1 -name .zelmorand-work-folder | head -1)
[ -n "$mark" ] || complain "the killed run's work folder carries no mark"
[ -z "$mark" ] || cp "$mark" "$TMPDIR/zel-gs-Living/"
pictures="$HOME/Pictures"
mkdir -p "$pictures/zelmorand-photos" "$TMPDIR/zelmpeg-photos"
echo photograph >"$pictures/zelmorand-photos/holiday.jpg"
echo photograph >"$TMPDIR/zelmpeg-photos/holiday.jpg"
exec 9<"$TMPDIR/zel-gs-Living"
flock --exclusive 9
touch -d '2 minutes ago' "$TMPDIR"/zel* "$pictures"/zel*
"$bin/zeldrive" --set "pathTemp=$pictures" targets images >/dev/null 2>&1
for folder in $left; do
    [ ! -e "$folder" ] || complain "the next run left $folder"
done
for kept in zel-gs-Living zelmorand-keep zelhome-abcdef zelmpeg-photos/holiday.jpg; do
    [ -e "$TMPDIR/$kept" ] || complain "the next run removed $kept"
done
[ -f "$pictures/zelmorand-photos/holiday.jpg" ] || complain "the next run removed the photographs"
exec 9<&-

# TERM while Ghostscript works: the run ends by the signal and takes its work folders with it.
rm -rf "${TMPDIR:?}"/*
"$bin/zeldrive" convert images .png "$work/out" "$work/slow.ps" >/dev/null 2>&1 &
pid=$!
wait_for_helpers there || complain "Ghostscript never started"
[ -n "$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -name 'zel*' -type d)" ] \
    || complain "the run made no work folder"
kill -TERM "$pid"
status=0
wait "$pid" 2>/dev/null || status=$?
[ "$status" -eq 143 ] || complain "the run ended by TERM with status $status"
wait_for_helpers gone || complain "helpers outlived the ended run: $(helpers)"
left=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -name 'zel*')
[ -z "$left" ] || complain "TERM left the work folders $left"

# A target past the file-size limit is that file's failure, with no part file left beside it.
convert -size 400x400 xc:orange "$work/big.png"
status=0
prlimit --fsize=100000 "$bin/zeldrive" convert images .ppm "$work/limited" "$work/big.png" \
    >"$work/said" 2>&1 || status=$?
[ "$status" -eq 1 ] || complain "the run past the size limit ended with status $status"
grep -q "File too large" "$work/said" || complain "the size limit was not named: $(cat "$work/said")"
parts=$(find "$work/limited" -name '.*.part-*' 2>/dev/null)
[ -z "$parts" ] || complain "the write past the limit left $parts"
exit $((failures > 0))
