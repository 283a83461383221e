#!/bin/sh
# Ends real batch conversions with SIGKILL at several moments and checks what is left: every
# source whole (or, where the batch replaces it, a whole picture), and under a final name only
# whole pictures. What a killed write leaves is a hidden part file beside its target, which the
# next batch into that folder clears.
# Run: killed-batch.sh BUILD_BIN_FOLDER
set -eu
bin="$1"
convert=/usr/bin/convert-im6.q16
work="$(mktemp -d /tmp/zelkill-XXXXXX)"
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_RUNTIME_DIR" "$work/pictures" && chmod 700 "$XDG_RUNTIME_DIR"
for seed in $(seq 1 16); do
    "$convert" -size 900x700 plasma:fractal -seed "$seed" "$work/pictures/photo $seed.jpg" 2>/dev/null
done
row() { # extension
    "$bin/zeldrive" targets images 2>/dev/null | awk -F'\t' -v e="$1" '$2 == e { print $1; exit }'
}
png=$(row .png)
jpg=$(row .jpg)
failures=0
complain() {
    echo "$*" >&2
    failures=$((failures + 1))
}

# A picture under its final name must decode whole, without a warning.
whole() {
    "$convert" -regard-warnings "$1" null: >/dev/null 2>&1
}

# run NAME WHEN ROW FOLDER [--set ...]: converts a copy of the pictures and kills the batch once
# WHEN files have been written (0: at once), or once it is done.
run() {
    name=$1 when=$2 target=$3 folder=$4
    shift 4
    sources="$work/$name/sources"
    rm -rf "$work/$name"
    mkdir -p "$sources" "$work/$name/out"
    cp "$work/pictures/"*.jpg "$sources/"
    (cd "$sources" && sha256sum -- *.jpg) >"$work/$name/sums"
    [ "$folder" = sources ] && into="$sources" || into="$work/$name/out"
    touch "$work/$name/started"
    "$bin/zeldrive" "$@" convert images "$target" "$into" "$sources/"*.jpg >/dev/null 2>&1 &
    pid=$!
    sleep 0.3
    # Files put in place since the start: a rename changes the status time, kept dates or not.
    while [ "$(find "$into" -type f ! -name '.*' -cnewer "$work/$name/started" | wc -l)" -lt "$when" ] \
        && kill -0 "$pid" 2>/dev/null; do
        sleep 0.02
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    written=$(find "$into" -type f ! -name '.*' -cnewer "$work/$name/started" | wc -l)
    [ "$written" -ge "$when" ] || complain "$name $when: the batch ended after $written files"

    while read -r sum file; do
        source="$sources/$file"
        if [ ! -e "$source" ]; then
            # Only a delete-after run removes a source, and only once its target is whole.
            case "$*" in *deleteafterconversion=1*) ;; *) complain "$name $when: $file is gone" ;; esac
            whole "$into/${file%.jpg}.png" || complain "$name $when: $file went before its target"
        elif [ "$(sha256sum <"$source" | cut -d' ' -f1)" != "$sum" ]; then
            # A target that replaces its source must be a whole picture.
            [ "$target" = "$jpg" ] && [ "$folder" = sources ] && whole "$source" \
                || complain "$name $when: $file was damaged"
        fi
    done <"$work/$name/sums"
    for file in "$into"/*; do
        [ -e "$file" ] || continue
        whole "$file" || complain "$name $when: $(basename "$file") stands cut under its name"
    done
    leftovers=$(find "$work/$name" -name '.*.part-*' | wc -l)
    echo "$name killed after $when: $(ls "$into" | wc -l) files, $leftovers part files"

    # The next batch into the folder clears what the killed one left there.
    cp "$work/pictures/photo 1.jpg" "$work/$name/again.jpg"
    "$bin/zeldrive" convert images "$png" "$into" "$work/$name/again.jpg" >/dev/null 2>&1 \
        || complain "$name $when: the next batch failed"
    left=$(find "$into" -name '.*.part-*' | wc -l)
    [ "$left" -eq 0 ] || complain "$name $when: the next batch left $left part files"
}

for when in 0 1 7 16; do
    run apart "$when" "$png" out
    run beside "$when" "$png" sources
    run replacing "$when" "$jpg" sources
    run deleting "$when" "$png" out --set deleteafterconversion=1
done
[ "$failures" -eq 0 ] || { echo "$failures faults" >&2; exit 1; }
echo "every source whole, every named target whole, no part file after the next batch"
