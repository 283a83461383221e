#!/bin/sh
# `zeldrive extract` on ARJ archives written here from the format's public layout: an entry that
# goes on across volumes is taken whole, or, with a volume missing, nothing of it is kept and the
# run says so; an archive made on Unix keeps its times; a colon stays in a name; and names with
# control bytes reach the terminal as escapes.
# Run: extract-archives.sh ZELDRIVE
set -eu
zeldrive="$1"
work="$(mktemp -d /tmp/zelextract-XXXXXX)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cd "$work"
failures=0
complain() {
    echo "$*" >&2
    failures=$((failures + 1))
}
head -c 50000 /dev/urandom >photo.jpg
python3 - <<'PY'
import struct, zlib

UNIX_TIME = 1767225600  # 2026-01-01, as ARJ on Unix (host 2) stores it

def header(name, data, flags=0, position=None, host=2, time=UNIX_TIME, file_type=0):
    first = 30 if position is None else 34
    basic = struct.pack("<BBBBBBBBIIIIHHH", first, 11, 1, host, flags, 0, file_type, 0, time,
                        len(data), len(data), zlib.crc32(data), 0, 0, 0)
    if position is not None:
        basic += struct.pack("<I", position)
    basic += name + b"\0" + b"\0"
    return (b"\x60\xea" + struct.pack("<H", len(basic)) + basic
            + struct.pack("<I", zlib.crc32(basic)) + b"\0\0" + data)

def archive(name, entries, volume=False):
    main = header(name, b"", flags=0x04 if volume else 0, file_type=2)
    return main + b"".join(entries) + b"\x60\xea\0\0"

photo = open("photo.jpg", "rb").read()
cut = 20000
open("vol.arj", "wb").write(archive(b"vol.arj", [
    header(b"photo.jpg", photo[:cut], flags=0x04)], volume=True))
open("vol.a01", "wb").write(archive(b"vol.a01", [
    header(b"photo.jpg", photo[cut:], flags=0x08, position=cut),
    header(b"a:b.txt", b"colon")], volume=True))
open("names.arj", "wb").write(archive(b"names.arj", [
    header(b"\x1b]2;title\x07.txt", b"escape")]))
PY

mkdir whole missing named
"$zeldrive" extract vol.arj whole >said 2>&1 || complain "the volumes did not extract: $(cat said)"
cmp -s photo.jpg whole/vol.arj/photo.jpg || complain "photo.jpg is not whole across the volumes"
[ "$(cat whole/vol.arj/a:b.txt 2>/dev/null)" = colon ] || complain "a:b.txt was not kept"
[ "$(stat -c %Y whole/vol.arj/photo.jpg 2>/dev/null)" = 1767225600 ] \
    || complain "the Unix time was not kept: $(stat -c %y whole/vol.arj/photo.jpg 2>&1)"

mv vol.a01 elsewhere.a01
status=0
"$zeldrive" extract vol.arj missing >said 2>&1 || status=$?
[ "$status" -eq 1 ] || complain "a missing volume gave status $status"
grep -q "vol.a01, which is missing" said || complain "the missing volume was not named: $(cat said)"
[ ! -e missing/vol.arj/photo.jpg ] || complain "a cut photo.jpg was kept"

"$zeldrive" extract names.arj named >said 2>&1 || complain "names.arj did not extract: $(cat said)"
if LC_ALL=C grep -q "$(printf '\033')" said; then
    complain "a control byte reached the terminal"
fi
grep -qF '\x1b]2;title\x07.txt' said || complain "the name was not shown escaped: $(cat -v said)"
[ "$failures" -eq 0 ] || { echo "$failures faults" >&2; exit 1; }
echo "volumes taken whole or not at all, times, colons and escaped names"
