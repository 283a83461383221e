#!/bin/sh
# zeldrive windows draws the browser's dialogs and the batch's own windows as well as the rest;
# ImageMagick judges that each is a picture of more than one colour.
# windows-drawn.sh ZELDRIVE
set -eu
work="$(mktemp -d /tmp/zelwindows-XXXXXX)"
trap 'rm -rf "$work"' EXIT
HOME="$work" "$1" windows "$work/shots" >/dev/null 2>&1
for name in main-window-catalogues properties properties-7 metadata-export-exif \
    metadata-export-iptc favourites copy-files move-files rename batch-rename find-files \
    description search-descriptions conversion-progress conversion-existing-target \
    conversion-one-file-name; do
    colours=$(identify -format %k "$work/shots/$name.png")
    [ "$colours" -gt 1 ] || { echo "$name is blank" >&2; exit 1; }
done
echo "every dialog is drawn"
