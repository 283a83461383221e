#!/bin/bash
# Browses a folder of thousands of truncated and mutated pictures as the thumbnail view and the
# main window's details view do, and fails when the program ends or does not finish in time:
#   tests/fuzz/browse-damaged.sh ZELDRIVE FOLDER [FILES] [SECONDS]
# The damaged files are those of make-damaged.sh, made in FOLDER/damaged, which stays for a second
# look. ZEL_RUN_UNDER, when set, is a command line that runs the program (a memory checker).
set -euo pipefail
zeldrive=$(realpath "${1:?zeldrive}")
folder=$(realpath -m "${2:?folder}")/damaged
count=${3:-3000}
seconds=${4:-900}
here=$(cd "$(dirname "$0")" && pwd)
home=$folder.home
rm -rf "$home"
mkdir -p "$home"
"$here/make-damaged.sh" "$folder" "$count"

# The program must finish and give every listed file its tile, readable or not.
browse() {
    local status=0
    HOME=$home timeout --signal=KILL "$seconds" ${ZEL_RUN_UNDER:-} "$zeldrive" "$@" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "zeldrive $1 on the damaged folder ended with status $status" >&2
        exit 1
    fi
}
browse thumbnails "$folder"
browse list "$folder" 1
