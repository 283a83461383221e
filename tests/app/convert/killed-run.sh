#!/bin/bash
# Kills a conversion while Ghostscript renders the page of its source document, and checks that
# the helper ends with it and that the next run removes the work folders it left, and nothing
# else: not a folder that a living process holds, nor a folder merely named alike.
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

# What must stay: a work folder that a living process holds, and folders named alike.
mkdir "$TMPDIR/zel-gs-Living" "$TMPDIR/zelmorand-keep" "$TMPDIR/zelhome-abcdef"
exec 9<"$TMPDIR/zel-gs-Living"
flock --exclusive 9
touch -d '2 minutes ago' "$TMPDIR"/zel*
"$bin/zeldrive" targets images >/dev/null 2>&1
for folder in $left; do
    [ ! -e "$folder" ] || complain "the next run left $folder"
done
for kept in zel-gs-Living zelmorand-keep zelhome-abcdef; do
    [ -d "$TMPDIR/$kept" ] || complain "the next run removed $kept"
done
exit $((failures > 0))
