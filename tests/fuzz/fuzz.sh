#!/bin/bash
# Runs one fuzz target of the fuzz preset for a while, one worker that goes on after a finding:
#   cmake --preset fuzz && cmake --build build/fuzz --target fuzz_<family> fuzz_picture_seeds
#   tests/fuzz/fuzz.sh <family> [seconds]
# Its corpus (build/fuzz/corpus/<family>) starts from the kept inputs of tests/fuzz/inputs and,
# where ZELMORAND_SAMPLES names the real files, from those; findings land in
# build/fuzz/findings/<family>. Minimise one with
#   build/fuzz/bin/fuzz_<family> -minimize_crash=1 -max_total_time=60 -exact_artifact_path=OUT FILE
# and keep it in tests/fuzz/inputs/<family> once its parser is mended.
set -euo pipefail
family=${1:?family}
seconds=${2:-240}
here=$(cd "$(dirname "$0")" && pwd)
build=$here/../../build/fuzz
samples=${ZELMORAND_SAMPLES:-$here/../../../shared/samples}
corpus=$build/corpus/$family
findings=$build/findings/$family
mkdir -p "$corpus" "$findings" "$build/scratch"
cp -n "$here/inputs/$family/"* "$corpus/"

# Real files behind the extension line that the multi-format entries read first.
named() {
    local extension=$1
    shift
    for file in "$@"; do
        [ -f "$file" ] && { printf '%s\n' "$extension"; head -c 24000 "$file"; } >"$corpus/s-$(basename "$file")"
    done
    return 0
}
case $family in
pictures)
    "$build/bin/fuzz_picture_seeds" "$corpus"
    named .jls "$samples"/jpegls/*.jls
    named .pic "$samples"/softimage/*.pic ;;
archives)
    named .cab "$samples"/cab/*.cab
    named .lzh "$samples"/lha/*.lzh
    named .ace "$samples"/ace/*.ace
    named .arj "$samples"/arj/*.arj ;;
exif | embedded)
    for file in "$samples"/exif/*.jpg; do [ -f "$file" ] && head -c 24000 "$file" >"$corpus/s-$(basename "$file")"; done ;;
mpeg)
    for file in "$samples"/mpeg-audio/*.mp3; do [ -f "$file" ] && head -c 6000 "$file" >"$corpus/s-$(basename "$file")"; done ;;
esac

TMPDIR=$build/scratch "$build/bin/fuzz_$family" -fork=1 -ignore_crashes=1 -ignore_ooms=1 \
    -ignore_timeouts=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus"
