#!/bin/sh
# `zeldrive convert` makes a target folder that is not there, as the main window does, and where
# it cannot be made (a file of that name in the way) it fails, converts nothing and deletes no
# source, even when told to delete the sources.
# Run: convert-into-missing-folder.sh ZELDRIVE
set -eu
zeldrive="$1"
work="$(mktemp -d /tmp/zelmissingfolder-XXXXXX)"
trap 'rm -rf "$work"' EXIT
cd "$work"
convert -size 40x30 xc:orange a.png
"$zeldrive" convert images .bmp out/two/levels a.png
size=$(identify -format '%m %w %h' out/two/levels/a.bmp)
[ "$size" = "BMP3 40 30" ] || { echo "out/two/levels/a.bmp: $size" >&2; exit 1; }

touch blocker
if "$zeldrive" --set Zelmorand/deleteafterconversion=1 convert images .bmp blocker/x a.png \
    >said 2>&1; then
    echo "a folder behind a file was reported made" >&2
    exit 1
fi
grep -q "cannot make the folder blocker/x" said || { echo "said: $(cat said)" >&2; exit 1; }
[ -f a.png ] || { echo "the source was deleted" >&2; exit 1; }
[ -f blocker ] && [ ! -s blocker ] || { echo "the file in the way changed" >&2; exit 1; }
echo "made the missing folder, and refused the one behind a file"
