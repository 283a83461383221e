#!/bin/sh
# Cuts a file of every reading route to 10%, 50% and 90% of its bytes and converts the cut copies
# with zeldrive, deleting sources after conversion. A cut copy either fails, and its source stays,
# or gives what the whole file gives (pixels, pictures, length); it is never reported converted
# with made-up content. The pictures are also read as the viewer reads them: a cut picture is
# refused, marked damaged, or the same as the whole one. "flips" makes COPIES copies of each
# picture with a few bytes of its pixel data changed (flip-bytes.py): a copy that fails stays,
# and none that every other reader of its format refuses is converted.
# "readers" sweeps every row of the picture loader's table (sweep-readers.py); "all" takes every
# changed copy there, not the fixed choice of each row that CI takes.
# Run: damaged-sources.sh BUILD_BIN_FOLDER pictures|films|sounds [FIRST_ROW LAST_ROW]
#      damaged-sources.sh BUILD_BIN_FOLDER readers [ci|all]
#      damaged-sources.sh BUILD_BIN_FOLDER flips [COPIES SEED]
set -eu
bin="$1"
part="$2"
first="${3:-0}"
last="${4:-999}"
prefix=zeldamaged
. "$(dirname "$0")/fresh-home.sh"
mkdir -p "$work/whole" "$work/cut"

# cut FILE: copies of FILE with 10%, 50% and 90% of its bytes in $work/cut, named NAME-10.EXT ...
cut_copies() {
    name=$(basename "$1")
    size=$(stat -c %s "$1")
    for percent in 10 50 90; do
        head -c $((size * percent / 100)) "$1" >"$work/cut/${name%.*}-$percent.${name##*.}"
    done
}

# written OUTCOMES FOLDER STEM: the files that a batch converted from the source named STEM and
# wrote into FOLDER (STEM.EXT, or numbered STEM00000.EXT ...), one a line.
written() {
    awk -F'\t' -v folder="$2/" -v stem="$3" '$1 == "converted" && index($2, folder stem) == 1 {
        rest = substr($2, length(folder stem) + 1)
        if (rest ~ /^[._0-9]/) print $2 }' "$1"
}

same_pixels() { # A B
    [ "$("$compare" -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}

# ---- pictures: every row of the picture loader's table ----
make_pictures() {
    w="$work/whole"
    "$convert" -seed 5 -size 96x64 plasma:fractal "$w/base.png"
    for coder in jpg gif tif bmp pcx ppm psd jp2 sgi ras xwd miff dpx xpm pct ico; do
        "$convert" "$w/base.png" "$w/$coder.$coder"
    done
    "$convert" "$w/base.png" "TGA:$w/by-extension.tga"
    "$convert" "$w/base.png" "TGA:$w/named-coder.vst"
    "$convert" "$w/base.png" -depth 8 -resize '512x512!' "RGB:$w/raw-pixels.rgba"
    # A ".tfx" file: a ZIP archive whose first two bytes are changed.
    python3 - "$w/base.png" "$w/disguised.tfx" <<'EOF'
import io, sys, zipfile
buffer = io.BytesIO()
with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
    archive.write(sys.argv[1], "picture.png")
data = bytearray(buffer.getvalue())
data[0:2] = b"TF"
open(sys.argv[2], "wb").write(data)
EOF
    # An animated cursor of one frame, and an icon family holding one PNG.
    "$convert" "$w/base.png" -resize '32x32!' "ICO:$w/cursor.ico"
    python3 - "$w/cursor.ico" "$w/animated.ani" "$w/base.png" "$w/family.icns" <<'EOF'
import struct, sys
icon = open(sys.argv[1], "rb").read()
header = struct.pack("<9I", 36, 1, 1, 32, 32, 32, 1, 10, 1)
frames = b"fram" + b"icon" + struct.pack("<I", len(icon)) + icon + (b"\0" if len(icon) % 2 else b"")
body = b"ACON" + b"anih" + struct.pack("<I", 36) + header + b"LIST" + struct.pack("<I", len(frames)) + frames
open(sys.argv[2], "wb").write(b"RIFF" + struct.pack("<I", len(body)) + body)
png = open(sys.argv[3], "rb").read()
element = b"ic07" + struct.pack(">I", 8 + len(png)) + png
open(sys.argv[4], "wb").write(b"icns" + struct.pack(">I", 8 + len(element)) + element)
EOF
    rm "$w/cursor.ico"
    gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -o "$w/pdf.pdf" -c \
        "<< /PageSize [200 150] >> setpagedevice 0.2 0.5 0.8 setrgbcolor 20 20 160 110 rectfill" \
        "1 0 0 setrgbcolor 60 40 moveto 150 120 lineto 8 setlinewidth stroke showpage"
    printf '%%!PS-Adobe-3.0\n%%%%BoundingBox: 0 0 200 150\n0 0.6 0 setrgbcolor 10 10 180 130 rectfill\nshowpage\n' \
        >"$w/ps.ps"
    ffmpeg -v error -y -f lavfi -i testsrc=size=96x64:rate=10 -t 1 -c:v mjpeg "$w/film.avi"
    # Our own codecs and the netpbm programs read these.
    for extension in .mag .koa .jls .prf .scr .spr; do
        zeldrive convert images "$extension" "$w" "$w/base.png" >/dev/null
        mv "$w/base$extension" "$w/${extension#.}$extension"
    done
    "$convert" "$w/base.png" -resize '320x200!' -colors 16 "PPM:-" | ppmtopi1 >"$w/pi1.pi1" 2>/dev/null
    "$convert" "$w/base.png" -monochrome "PBM:-" | pbmtomgr >"$w/mgr.mgr"
    "$convert" "$w/base.png" -monochrome "PBM:-" | pbmtowbmp >"$w/wbmp.wbmp"
    mv "$w/base.png" "$w/png.png"
}

sweep_pictures() {
    make_pictures
    png=$(zeldrive targets images | awk -F'\t' '$2 == ".png" { print $1; exit }')
    raw="--set fromRGB/width=512 --set fromRGB/height=512"
    readers=""
    for whole in "$work/whole"/*; do
        name=$(basename "$whole")
        # shellcheck disable=SC2086
        line=$(zeldrive load "$whole" "$work/shown-${name%.*}.png") \
            && readers="$readers|$(echo "$line" | cut -f4)"
        cut_copies "$whole"
    done
    mkdir -p "$work/whole-out" "$work/out"
    names=$(ls "$work/cut")
    # shellcheck disable=SC2086
    zeldrive $raw convert images "$png" "$work/whole-out" "$work/whole"/* >"$work/whole.outcomes" \
        || complain "a whole file does not convert: $(grep -v ^converted "$work/whole.outcomes")"
    # shellcheck disable=SC2086
    zeldrive $raw --set deleteafterconversion=1 convert images "$png" "$work/out" "$work/cut"/* \
        >"$work/outcomes" || true
    for name in $names; do
        copy="$work/cut/$name"
        stem=${name%-*}
        file=$(written "$work/outcomes" "$work/out" "${name%.*}" | head -1)
        if [ -n "$file" ]; then
            same_pixels "$file" "$(written "$work/whole.outcomes" "$work/whole-out" "$stem" | head -1)" \
                || complain "$name: converted, but its pixels are not the whole file's"
        elif [ ! -e "$copy" ]; then
            complain "$name: failed, and its source was deleted"
        fi
        # As the viewer and the thumbnails read it.
        [ -e "$copy" ] && [ -e "$work/shown-$stem.png" ] || continue
        if line=$(zeldrive load "$copy" "$work/shown.png"); then
            case "$line" in
            *"	damaged: "*) ;;
            *) same_pixels "$work/shown.png" "$work/shown-$stem.png" \
                || complain "$name: shown as whole, but its pixels are not the whole file's" ;;
            esac
        fi
    done
    echo "pictures: $(grep -c ^failed "$work/outcomes") cut copies failed, $(grep -c ^converted "$work/outcomes") converted whole"
    # Every reader of the table that has a file here was tried (raw pixels only in conversions,
    # which know their size).
    for reader in ImageMagick "ImageMagick (by extension)" "ImageMagick (named coder)" \
        "disguised archive" Ghostscript FFmpeg Zgraphc Zgraphb wbmptopbm "animated cursor" \
        "icon family"; do
        case "$readers|" in
        *"|$reader|"*) ;;
        *) complain "no file was read by $reader ($readers)" ;;
        esac
    done
}

# ---- films: every film reader to every row of the video list ----
make_films() {
    w="$work/whole"
    sound="-f lavfi -i sine=frequency=440:sample_rate=44100"
    pictures="-f lavfi -i testsrc=size=96x64:rate=25"
    # shellcheck disable=SC2086
    {
        ffmpeg -v error -y $pictures $sound -t 2 -c:v mjpeg -c:a pcm_s16le "$w/avi.avi"
        ffmpeg -v error -y $pictures $sound -t 2 -c:v libx264 -pix_fmt yuv420p -c:a aac "$w/mp4.mp4"
        ffmpeg -v error -y $pictures $sound -t 2 -c:v mpeg4 -c:a libmp3lame "$w/mov.mov"
        # Of 53 packs of 2048 bytes, so that no cut falls between two packs: a program stream cut
        # there cannot be told from a shorter one.
        ffmpeg -v error -y $pictures $sound -t 1.8 -c:v mpeg1video -c:a mp2 "$w/mpg.mpg"
        ffmpeg -v error -y $pictures $sound -t 2 -c:v libvpx -c:a libvorbis "$w/webm.webm"
        ffmpeg -v error -y $pictures $sound -t 2 -c:v wmv2 -c:a wmav2 "$w/wmv.wmv"
    }
}

# What a written file holds, to set the cut copy's against the whole file's: the pictures and
# the length of each stream, or the bytes of a file without a header.
measure() { # FILE
    held=$(ffprobe -v error -count_frames -show_entries stream=codec_type,nb_read_frames,duration \
        -of csv=p=0 "$1" 2>/dev/null | sort | tr '\n' ' ')
    [ -n "$held" ] && echo "$held" || stat -c '%s bytes' "$1"
}

sweep_media() { # CATEGORY
    category=$1
    rows=$(zeldrive targets "$category" \
        | awk -F'\t' -v first="$first" -v last="$last" '$3 == "available" && $1 >= first && $1 <= last { print $1 }')
    for whole in "$work/whole"/*; do
        cut_copies "$whole"
    done
    for row in $rows; do
        out="$work/row-$row"
        mkdir -p "$out/sources" "$out/whole" "$out/cut"
        cp "$work/cut"/* "$out/sources/"
        zeldrive convert "$category" "$row" "$out/whole" "$work/whole"/* >"$out/whole.outcomes" \
            || true
        zeldrive --set deleteafterconversion=1 convert "$category" "$row" "$out/cut" \
            "$out/sources"/* >"$out/cut.outcomes" || true
        for copy in "$work/cut"/*; do
            name=$(basename "$copy")
            stem=${name%-*}
            cutFiles=$(written "$out/cut.outcomes" "$out/cut" "${name%.*}")
            if [ -z "$cutFiles" ]; then
                [ -e "$out/sources/$name" ] \
                    || complain "row $row, $name: failed, and its source was deleted"
                continue
            fi
            wholeFiles=$(written "$out/whole.outcomes" "$out/whole" "$stem")
            if [ -z "$wholeFiles" ]; then
                complain "row $row, $name: converted, but the whole file is not"
            elif [ "$(echo "$cutFiles" | wc -l)" != "$(echo "$wholeFiles" | wc -l)" ]; then
                complain "row $row, $name: converted into $(echo "$cutFiles" | wc -l) files, the whole file into $(echo "$wholeFiles" | wc -l)"
            else
                cutHeld=$(measure "$(echo "$cutFiles" | tail -1)")
                wholeHeld=$(measure "$(echo "$wholeFiles" | tail -1)")
                [ "$cutHeld" = "$wholeHeld" ] \
                    || complain "row $row, $name: converted into $cutHeld, the whole file into $wholeHeld"
            fi
        done
    done
}

make_sounds() {
    w="$work/whole"
    ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=22050 -t 1 -ac 2 "$w/wav.wav"
    for extension in flac mp3 ogg aiff au; do
        ffmpeg -v error -y -i "$w/wav.wav" "$w/$extension.$extension"
    done
    # A sound that only the sound library reads. (Headerless sounds such as Dialogic ADPCM state
    # no length: cut, they are shorter sounds.)
    sox "$w/wav.wav" -c 1 "$w/smp.smp"
    # A MIDI file: one track of four notes.
    python3 - "$w/mid.mid" <<'EOF'
import struct, sys
events = b""
for note in range(60, 64):
    events += b"\x00\x90" + bytes([note, 100]) + b"\x30\x80" + bytes([note, 0])
events += b"\x00\xff\x2f\x00"
track = b"MTrk" + struct.pack(">I", len(events)) + events
open(sys.argv[1], "wb").write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96) + track)
EOF
}

# ---- flips: bytes of the pixel data set to other values ----
# More sources: the run-length and other codings of the readers above, and the formats that our
# own codecs read and other programs read too, written by our rows.
make_flip_sources() {
    make_pictures
    w="$work/whole"
    "$convert" "$w/png.png" -resize '95x63!' "PNG24:$w/odd.png"
    "$convert" "$w/png.png" -colors 200 -compress RLE "BMP3:$w/bmp-rle8.bmp"
    # ImageMagick packs the filled row, so its runs reach past the width: netpbm refuses them.
    "$convert" "$w/odd.png" -colors 200 -compress RLE "BMP3:$w/bmp-rle8-odd.bmp"
    "$convert" "$w/png.png" -compress RLE "TGA:$w/tga-rle.tga"
    "$convert" "$w/png.png" -compress LZW "TIFF:$w/tif-lzw.tif"
    # Run-length Sun rasters with rows of an odd width, which a byte fills to an even one.
    ffmpeg -v error -i "$w/odd.png" -c:v sunrast -f image2 "$w/ras-rle24.ras"
    "$convert" "$w/odd.png" -colors 200 "PPM:-" | pnmtorast -rle >"$w/ras-rle8.ras" 2>/dev/null
    "$convert" "$w/odd.png" -monochrome "PBM:-" | pnmtorast -rle >"$w/ras-rle1.ras" 2>/dev/null
    rm "$w/odd.png"
    for extension in .atk .cmu .fac .fts .iff .img .mac .mda .mrf .pdb .pi3 .pix .spu; do
        zeldrive convert images "$extension" "$w" "$w/png.png" >/dev/null
        mv "$w/png$extension" "$w/${extension#.}$extension"
    done
    # Raw pixels, where no reader can tell a changed byte, and the routes judged elsewhere.
    rm "$w/raw-pixels.rgba" "$w/pdf.pdf" "$w/ps.ps" "$w/film.avi" "$w/disguised.tfx"
}

sweep_flips() {
    make_flip_sources
    png=$(row images .png)
    mkdir -p "$work/flipped" "$work/out"
    for whole in "$work/whole"/*; do
        name=$(basename "$whole")
        line=$(zeldrive load "$whole" "$work/shown.png") \
            || complain "$name: the whole file does not read"
        echo "$line" | cut -f4 >"$work/reader-${name%.*}"
    done
    python3 "$(dirname "$0")/flip-bytes.py" copies "$work" "$flips" "$seed"
    # The sources are copies, so that the other programs can judge the ones that went.
    cp -r "$work/flipped" "$work/sources"
    zeldrive --set deleteafterconversion=1 convert images "$png" "$work/out" "$work/sources"/* \
        >"$work/outcomes" || true
    for copy in "$work/flipped"/*; do
        name=$(basename "$copy")
        [ -n "$(written "$work/outcomes" "$work/out" "${name%.*}" | head -1)" ] \
            || [ -e "$work/sources/$name" ] \
            || complain "$name: failed, and its source was deleted"
    done
    python3 "$(dirname "$0")/flip-bytes.py" judge "$work" "$convert" \
        || complain "flipped copies converted that every other reader refuses"
    # Files with changed bytes that were once converted with made-up pixels: each fails, for
    # the reason given, and stays.
    mkdir -p "$work/kept" "$work/kept-out"
    while IFS='	' read -r name reason; do
        cp "$(dirname "$0")/flipped/$name" "$work/kept/"
        zeldrive --set deleteafterconversion=1 convert images "$png" "$work/kept-out" \
            "$work/kept/$name" >"$work/kept.outcome" || true
        grep -q "^failed	.*$reason" "$work/kept.outcome" \
            || complain "$name: not failed for \"$reason\": $(cat "$work/kept.outcome")"
        [ -e "$work/kept/$name" ] || complain "$name: its source was deleted"
    done <<'EOF'
jpeg-pixels-end-before-their-segment.jpg	extraneous bytes before marker
palm-runs-end-before-the-last-row.pdb	packed picture data ends early
palm-record-outside-the-file.pdb	image record lies outside the file
macpaint-rows-end-before-the-last.mac	packed rows end before the last one
EOF
}

# ---- readers: every row of the picture loader's table, with damaged copies of its seed ----
# The seeds: the pictures above, a file of each format that one of our writers writes, the
# samples, films that ffmpeg codes for our own readers of them, and files laid out by hand.
make_reader_seeds() {
    make_pictures
    s="$work/seeds"
    mkdir -p "$s" "$work/written"
    mv "$work/whole"/* "$s/"
    zeldrive targets images | awk -F'\t' '$3 == "available" { print $1 "\t" $2 }' >"$work/rows"
    zeldrive readers | awk -F'\t' '$2 != "" { print $2 }' | sort -u | while read -r extension; do
        [ -e "$s/png$extension" ] && continue
        number=$(awk -F'\t' -v e="$extension" '$2 == e { print $1; exit }' "$work/rows")
        [ -n "$number" ] || continue
        rm -rf "$work/written" && mkdir -p "$work/written"
        zeldrive convert images "$number" "$work/written" "$s/png.png" >/dev/null || continue
        made=$(find "$work/written" -type f | sort | head -1)
        [ -n "$made" ] && mv "$made" "$s/written$extension"
    done
    for sample in "${ZELMORAND_SAMPLES:-/nonexistent}"/pictures/*; do
        [ -f "$sample" ] && cp "$sample" "$s/sample-$(basename "$sample")"
    done
    ffmpeg -v error -y -f lavfi -i testsrc=size=64x64:rate=10 -t 0.5 -c:v roqvideo -f roq \
        "$s/ffmpeg.roq"
    ffmpeg -v error -y -i "$s/png.png" -c:v ljpeg -pix_fmt yuvj444p -f image2 "$s/ffmpeg.ljpg"
    "$convert" "$s/png.png" PPM:- | ppmtoleaf >"$s/netpbm.iimg" 2>/dev/null
    cp "$s/netpbm.iimg" "$s/netpbm.img"
    python3 "$(dirname "$0")/sweep-readers.py" seeds "$s"
}

sweep_readers() {
    make_reader_seeds
    python3 "$(dirname "$0")/sweep-readers.py" "$bin" "$work" "$1" || complain "the readers' sweep found faults"
}

case "$part" in
pictures) sweep_pictures ;;
readers) sweep_readers "${3:-ci}" ;;
flips)
    flips="${3:-6}"
    seed="${4:-1}"
    sweep_flips
    ;;
films)
    make_films
    sweep_media video
    ;;
sounds)
    make_sounds
    sweep_media audio
    ;;
*)
    echo "usage: damaged-sources.sh BIN pictures|films|sounds [FIRST_ROW LAST_ROW]" >&2
    exit 2
    ;;
esac
finish
