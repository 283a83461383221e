# Sourced, with $bin and $prefix set, by the scripts that drive zeldrive: a work folder as a
# fresh home, removed at the end (kept with KEEP=1), a count of complaints, zeldrive from "$bin"
# without its chatter, the index of a target row, and ImageMagick's own programs.
convert=/usr/bin/convert-im6.q16
identify=/usr/bin/identify-im6.q16
compare=/usr/bin/compare-im6.q16
work="$(mktemp -d "/tmp/$prefix-XXXXXX")"
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen HOME="$work/home" LC_ALL=C.UTF-8
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"
failures=0
complain() {
    echo "$*" >&2
    failures=$((failures + 1))
}
zeldrive() {
    "$bin/zeldrive" "$@" 2>/dev/null
}
row() { # CATEGORY EXTENSION: the first target row of the category that writes the extension
    zeldrive targets "$1" | awk -F'\t' -v e="$2" '$2 == e { print $1; exit }'
}
# Ends the script: 1 when anything was complained about.
finish() {
    [ "$failures" -eq 0 ] || {
        echo "$failures failures" >&2
        exit 1
    }
}
