#!/bin/bash
# Loads every kept size bomb (files of a few hundred bytes whose headers claim thousands of millions
# of pixels, made by make-bombs.py) with 2 GB of address space and 10 seconds each: each must fail
# with a readable error, and a folder of them must give its thumbnails within the same bounds.
#   tests/fuzz/load-bombs.sh ZELDRIVE FOLDER
set -euo pipefail
zeldrive=$(realpath "${1:?zeldrive}")
folder=$(realpath -m "${2:?folder}")
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$folder"
mkdir -p "$folder/home" "$folder/out"
convert -size 64x64 gradient:red-blue -quality 50 "$folder/small.jpg"
python3 "$here/make-bombs.py" "$folder/bombs" "$folder/small.jpg"

bounded() {
    HOME=$folder/home prlimit --as=2000000000 -- timeout --signal=KILL 10 "$zeldrive" "$@"
}
failures=0
for bomb in "$folder"/bombs/*; do
    name=$(basename "$bomb")
    status=0
    bounded load "$bomb" "$folder/out/$name.png" 2>"$folder/out/$name.err" || status=$?
    if [ "$status" -ne 1 ] || ! grep -q "^$name: the picture cannot be read" "$folder/out/$name.err"; then
        echo "$name: status $status, said: $(head -c 600 "$folder/out/$name.err")" >&2
        failures=$((failures + 1))
    fi
done
status=0
bounded thumbnails "$folder/bombs" "$folder/out/tiles" >/dev/null 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    echo "the thumbnails of the bombs ended with status $status" >&2
    failures=$((failures + 1))
fi
exit $((failures > 0))
