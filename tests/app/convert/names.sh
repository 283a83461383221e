#!/bin/bash
# Converts sources whose names hold what other programs parse: "%d" and "%03d" (a numbered
# sequence beside a file that the pattern matches), a colon, the longest names and a line break.
# Each film and picture must come from exactly the file named (ffmpeg says which colour it shows),
# and each outcome is one line.
# Run: names.sh BUILD_BIN_FOLDER
set -euo pipefail
bin="$1"
work="$(mktemp -d /tmp/zelnames-XXXXXX)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/in" && chmod 700 "$XDG_RUNTIME_DIR"
convert -size 64x48 xc:red "$work/in/img001.jpg"
convert -size 64x48 xc:blue "$work/blue.jpg"
long=$(printf 'n%.0s' $(seq 247))
names=('img%03d.jpg' 'img%d.jpg' 'a:b.jpg' "$long.jpg" $'two\nlines.jpg')
for name in "${names[@]}"; do
    cp "$work/blue.jpg" "$work/in/$name"
done
failures=0
complain() {
    echo "$*" >&2
    failures=$((failures + 1))
}
# The colour of the first picture of FILE, as ffmpeg decodes it from a copy under a plain name
# (the judge parses names too).
colour() {
    cp "$1" "$work/judged.${1##*.}"
    ffmpeg -v error -i "$work/judged.${1##*.}" -frames:v 1 -f rawvideo -pix_fmt rgb24 - | head -c 3 | od -An -tx1 | tr -d ' '
}
# check CATEGORY ROW EXTENSION: every name converted alone, one line, from its own file.
check() {
    local category=$1 row=$2 extension=$3
    rm -rf "$work/out" && mkdir "$work/out"
    for name in "${names[@]}"; do
        local said status=0
        said=$("$bin/zeldrive" convert "$category" "$row" "$work/out" "$work/in/$name" 2>/dev/null) \
            || status=$?
        local target="$work/out/${name%.jpg}$extension"
        [ "$status" -eq 0 ] || complain "$category $row ${name:0:20}: status $status: $said"
        [ "$(printf '%s\n' "$said" | wc -l)" -eq 1 ] || complain "${name:0:20}: more than one line: $said"
        [ -f "$target" ] || { complain "$category $row ${name:0:20}: nothing written"; continue; }
        local shown
        shown=$(colour "$target")
        [ "${shown:4:2}" \> "c0" ] && [ "${shown:0:2}" \< "40" ] \
            || complain "$category $row ${name:0:20}: shows $shown, not the blue of its source"
    done
}
check video 0 .avi
check images .mpg .mpg
check images .png .png
exit $((failures > 0))
