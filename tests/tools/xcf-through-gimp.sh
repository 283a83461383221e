#!/bin/sh
# XCF targets are written by GIMP where it is installed: GIMP itself reads the file back and
# exports the same pixels, and the user's home is left as it was. Skipped without GIMP.
# Run: xcf-through-gimp.sh ZELDRIVE
set -eu
zeldrive="$1"
command -v gimp-console >/dev/null || { echo "GIMP is not installed: skipped"; exit 77; }
work="$(mktemp -d /tmp/zelxcf-XXXXXX)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/out" && chmod 700 "$XDG_RUNTIME_DIR"
convert -size 41x23 plasma:fractal -seed 5 "$work/source.png" 2>/dev/null
row=$("$zeldrive" targets images 2>/dev/null | awk -F'\t' '$2 == ".xcf" { print $1 }')
"$zeldrive" convert images "$row" "$work/out" "$work/source.png" >/dev/null 2>&1
failures=0
file "$work/out/source.xcf" | grep -q "GIMP XCF" || { echo "not an XCF file" >&2; failures=1; }
GIMP2_DIRECTORY="$work/gimp" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
    gimp-console -i -d -f -n -b "(let* ((image (car (gimp-xcf-load 0 \"$work/out/source.xcf\" \"x\")))
        (drawable (car (gimp-image-get-active-layer image))))
        (file-png-save RUN-NONINTERACTIVE image drawable \"$work/back.png\" \"x\" 0 9 0 0 0 0 0))" \
    -b "(gimp-quit 0)" >/dev/null 2>&1
[ "$(compare -metric AE "$work/source.png" "$work/back.png" null: 2>&1)" = 0 ] \
    || { echo "GIMP reads other pixels back" >&2; failures=$((failures + 1)); }
[ -z "$(ls -A "$HOME")" ] || { echo "the home was written: $(ls -A "$HOME")" >&2; failures=$((failures + 1)); }
echo "$((3 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
