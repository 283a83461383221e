#!/bin/sh
# ECW, PWC and FIF pictures go to our optional modules: without what a module runs the file fails
# with the notice that names the module and what is missing; with it (stand-ins of the outside
# library and decoder) the picture is read. ImageMagick judges the pictures read.
# Run: optional-modules.sh ZELDRIVE ECW_STAND_IN_FOLDER
set -eu
zeldrive="$1" standIns="$2"
work="$(mktemp -d /tmp/zelmodules-XXXXXX)"
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_RUNTIME_DIR" "$work/bin" && chmod 700 "$XDG_RUNTIME_DIR"
failures=0
complain() { echo "$*" >&2; failures=$((failures + 1)); }

for kind in "ecw Zecw libNCSEcw.so" "pwc Zpwc pwcdecode" "fif Zfif libdeco32.so"; do
    set -- $kind
    printf 'not a picture' > "$work/picture.$1"
    said="$(PATH="$work/bin:/usr/bin:/bin" "$zeldrive" load "$work/picture.$1" "$work/out.png" 2>&1 || true)"
    notice="the optional module $2 needs $3, which is not installed"
    case "$said" in *"$notice"*) ;; *) complain ".$1: expected the notice of $2, got: $said" ;; esac
    case "$said" in *ImageMagick*) complain ".$1: another reader was tried after $2: $said" ;; esac
done

# The outside library of ECW, and a PWC decoder that writes a BMP of 7 x 3 pixels.
LD_LIBRARY_PATH="$standIns" "$zeldrive" load "$work/picture.ecw" "$work/ecw.png" >/dev/null 2>&1 \
    || complain ".ecw: not read with the library present"
[ "$(identify -format %wx%h "$work/ecw.png" 2>/dev/null)" = 5x4 ] || complain ".ecw: not 5x4"
printf '#!/bin/sh\nconvert -size 7x3 xc:red "bmp3:$2"\n' > "$work/bin/pwcdecode"
chmod +x "$work/bin/pwcdecode"
PATH="$work/bin:$PATH" "$zeldrive" load "$work/picture.pwc" "$work/pwc.png" >/dev/null 2>&1 \
    || complain ".pwc: not read with the decoder present"
[ "$(identify -format %wx%h "$work/pwc.png" 2>/dev/null)" = 7x3 ] || complain ".pwc: not 7x3"

echo "$((5 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
