#!/bin/sh
# What zeldrive reports is what happened to the files: a cut-off source fails and stays, a batch
# never writes two sources onto one target, a source goes only while its target is there, and
# only regular files are replaced. Judged by ImageMagick's identify, ffprobe, exiftool and stat.
# Run: truthful-outcomes.sh BUILD_BIN_FOLDER
set -eu
bin="$1"
prefix=zeloutcomes
. "$(dirname "$0")/fresh-home.sh"
cd "$work"
expect() { # WHAT OUTCOMES PATTERN
    grep -q "$3" "$2" || complain "$1: $(cat "$2")"
}

"$convert" -size 900x700 plasma:fractal -seed 3 photo.jpg

# A JPEG cut short fails with its reason and is not deleted.
mkdir out
head -c 20000 photo.jpg >t.jpg
zeldrive --set deleteafterconversion=1 convert images "$(row images .png)" out t.jpg >cut.outcomes || true
expect "a cut JPEG" cut.outcomes "^failed	t.jpg	.*cut off"
[ -f t.jpg ] || complain "the cut JPEG was deleted"
[ ! -e out/t.png ] || complain "the cut JPEG left a picture: $("$identify" out/t.png)"

# An AVI cut to a third fails as an MPEG too; only "-e" pads what is missing.
ffmpeg -v error -f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i sine=sample_rate=44100 \
    -t 2 -c:v mjpeg -c:a pcm_s16le film.avi
head -c $(($(stat -c %s film.avi) / 3)) film.avi >cut.avi
mpg=$(row video .mpg)
zeldrive convert video "$mpg" out cut.avi >film.outcomes || true
expect "a cut AVI to MPEG" film.outcomes "^failed	cut.avi	.*cut off"
[ ! -e out/cut.mpg ] || complain "the cut AVI left an MPEG"
zeldrive --set MPEG_AVI/ignore_avi_errors=1 convert video "$mpg" out cut.avi >padded.outcomes || true
expect "a cut AVI to MPEG with -e" padded.outcomes "^converted	out/cut.mpg"
frames=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames \
    -of csv=p=0 out/cut.mpg)
[ "$frames" = 50 ] || complain "the padded MPEG has $frames pictures, not 50"

# An EXIF profile without its "Exif" header is refused; with it, the profile is added.
"$convert" -size 64x48 xc:teal small.png
printf 'II*\000\010\000\000\000\000\000\000\000\000\000' >bare.exif
printf 'Exif\000\000II*\000\010\000\000\000\000\000\000\000\000\000' >headed.exif
jpg=$(row images .jpg)
mkdir exif
zeldrive --set JPEG/add_a_profile_exif=1 --set "JPEG/profile_name_exif=$work/bare.exif" \
    convert images "$jpg" exif small.png >bare.outcomes || true
expect "an EXIF profile without its header" bare.outcomes "^failed	small.png	.*no EXIF block"
[ ! -e exif/small.jpg ] || complain "the bare EXIF profile made a JPEG"
zeldrive --set JPEG/add_a_profile_exif=1 --set "JPEG/profile_name_exif=$work/headed.exif" \
    convert images "$jpg" exif small.png >headed.outcomes || true
expect "an EXIF profile with its header" headed.outcomes "^converted	exif/small.jpg"
exiftool -q -q -validate -ExifByteOrder exif/small.jpg | grep -q "Little-endian" \
    || complain "exiftool finds no EXIF block in the JPEG"

# Sources of one name never write onto one target: each gets a name of its own.
mkdir same same/out
"$convert" -size 40x30 xc:red same/a.png
"$convert" -size 50x30 xc:blue same/a.jpg
bmp=$(row images .bmp)
zeldrive convert images "$bmp" same/out same/a.png same/a.jpg >same.outcomes || true
expect "a.png and a.jpg" same.outcomes "^converted	same/out/a.bmp"
expect "a.png and a.jpg" same.outcomes "^converted	same/out/a_1.bmp"
[ "$("$identify" -format '%w ' same/out/a.bmp same/out/a_1.bmp)" = "40 50 " ] \
    || complain "a.bmp and a_1.bmp are not the two pictures"
for extension in png gif tif bmp pcx ppm tga xpm sgi ras; do
    "$convert" -size 20x20 xc:green "same/t.$extension"
done
zeldrive convert images "$(row images .jpg)" same/out same/t.* >ten.outcomes || true
[ "$(find same/out -name 't*.jpg' | wc -l)" = 10 ] \
    || complain "ten sources named t gave $(find same/out -name 't*.jpg' | wc -l) targets"
ffmpeg -v error -f lavfi -i testsrc=size=160x120:rate=25 -t 1 -c:v mjpeg same/a.mov
cp same/a.mov same/a.qt
zeldrive convert video "$mpg" same/out same/a.mov same/a.qt >films.outcomes || true
expect "a.mov and a.qt" films.outcomes "^converted	same/out/a.mpg"
expect "a.mov and a.qt" films.outcomes "^converted	same/out/a_1.mpg"

# A source is deleted only while its target is there: the target folder removed during the batch
# keeps the sources of the files done before.
mkdir -p gone/sources gone/out
"$convert" -size 40x30 xc:red gone/sources/a.bmp
"$convert" -size 4000x3000 xc:gray +noise Random gone/sources/big.bmp
zeldrive --set deleteafterconversion=1 convert images "$(row images .png)" gone/out \
    gone/sources/a.bmp gone/sources/big.bmp >gone.outcomes &
batch=$!
while [ ! -e gone/out/a.png ] && kill -0 "$batch" 2>/dev/null; do
    sleep 0.01
done
rm -rf gone/out
wait "$batch" || true
expect "the target folder removed" gone.outcomes "^failed	gone/sources/big.bmp	.*cannot write"
expect "the target folder removed" gone.outcomes "^converted	gone/out/a.png	.*source stays"
[ -f gone/sources/a.bmp ] || complain "a source whose target was removed was deleted"

# Only regular files are replaced: a FIFO, a socket or a device node is refused and stays.
mkdir special
mkfifo special/small.bmp
timeout 60 "$bin/zeldrive" convert images "$bmp" special small.png >fifo.outcomes 2>/dev/null || true
expect "a FIFO at the target" fifo.outcomes "^failed	small.png	.*not a regular file"
[ "$(stat -c %F special/small.bmp)" = fifo ] || complain "the FIFO was replaced"
ffmpeg -v error -f lavfi -i sine=sample_rate=44100 -t 1 -c:a libmp3lame x.mp3
python3 -c "import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])" special/x.wav
zeldrive convert audio "$(row audio .wav)" special x.mp3 >socket.outcomes || true
expect "a socket at the target" socket.outcomes "^failed	x.mp3	.*not a regular file"
[ "$(stat -c %F special/x.wav)" = socket ] || complain "the socket was replaced"
if mknod special/full c 1 7 2>/dev/null; then
    zeldrive towav x.mp3 special/full && complain "towav wrote onto a device"
    [ "$(stat -c %F special/full)" = "character special file" ] \
        || complain "towav replaced the device node"
fi
# A symbolic link at the target is replaced by the file; what it points to is left alone.
echo mine >outside.txt
ln -s ../outside.txt special/linked.bmp
cp small.png special/linked.png
zeldrive convert images "$bmp" special special/linked.png >link.outcomes || true
expect "a link at the target" link.outcomes "^converted	special/linked.bmp"
[ ! -L special/linked.bmp ] && [ "$(cat outside.txt)" = mine ] \
    || complain "the link's file was written through"

finish
