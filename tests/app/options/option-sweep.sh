#!/bin/sh
# Every value that an options dialog offers, from a new user's settings: each row converts a small
# photograph (or a tone, or a short film) with one change and asks an outside tool what the file
# holds. A row whose value no tool can see says why in its last column and is not converted.
# Run: option-sweep.sh BUILD_BIN_FOLDER SAMPLES_FOLDER [DIALOG]
set -u
bin="$1"
samples="$2"
only="${3:-}"
photograph="$samples/exif/Canon_PowerShot_S40.jpg"
[ -f "$photograph" ] || { echo "no sample photograph"; exit 77; }
work="$(mktemp -d /tmp/zelsweep-XXXXXX)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/in" && chmod 700 "$XDG_RUNTIME_DIR"
cp "$photograph" "$work/in/photo.jpg"
convert=/usr/bin/convert-im6.q16
"$convert" -size 40x30 xc:red xc:blue xc:green -loop 0 -delay 20 "$work/in/moving.gif"
"$convert" -size 40x20 xc:black -fill white -draw 'rectangle 10,5 29,14' "$work/in/dark.png"
sox -n -r 44100 -c 2 -b 16 "$work/in/tone.wav" synth 1 sine 440
sox -n -r 22050 -c 1 -b 16 "$work/in/low.wav" synth 1 sine 440
ffmpeg -v error -f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=sample_rate=44100 \
    -t 1 -c:v mjpeg -c:a pcm_s16le "$work/in/film.avi"
printf '%s\n' '%!PS' '<< /PageSize [595 842] >> setpagedevice' \
    '/Helvetica findfont 40 scalefont setfont' '100 400 moveto (one) show showpage' \
    '100 400 moveto (two) show showpage' >"$work/in/pages.ps"
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$work/in/pages.pdf" \
    "$work/in/pages.ps"

row() { # category extension [occurrence]
    "$bin/zeldrive" targets "$1" 2>/dev/null |
        awk -F'\t' -v e="$2" -v n="${3:-1}" '$2 == e && ++seen == n { print $1; exit }'
}

# The judges: each prints what the tool says of file $1 for the question $2.
im() { identify -format "$2" "$1[0]" 2>&1 | head -1; }
exif() { exiftool -s -s -s "-$2" "$1" 2>&1 | head -1; }
probe() { ffprobe -v error -select_streams "${2%%:*}" -show_entries "stream=${2#*:}" \
    -of default=nw=1:nk=1 "$1" 2>&1 | head -1; }
pdf() { pdfinfo "$1" 2>&1 | sed -n "s/^$2: *//p" | head -1; }
images() { pdfimages -list "$1" 2>&1 | awk -v column="$2" 'NR == 3 { print $column }'; }
kind() { file -b "$1" | cut -c1-60; }
bytes() { grep -a -o -m1 -- "$2" "$1" | head -1 | grep . || echo absent; }
ilbm() { ilbmtoppm -verbose "$1" 2>&1 >/dev/null | grep -m1 -- "$2" | sed 's/^ilbmtoppm: //'; }
ico() { icotool -l "$1" | grep -o -- "--$2=[0-9]*" | cut -d= -f2; }
names() { ls "$(dirname "$1")" | tr '\n' ' ' | sed 's/ $//'; echo; }
rle() { rletopnm "$1" 2>/dev/null | identify -format '%k' - 2>&1; echo; }
# PalmPilot bitmaps have no outside reader: our own reader only.
ours() { "$bin/zeldrive" load "$1" "$1.png" >/dev/null 2>&1 && im "$1.png" "$2"; }
size() { wc -c <"$1" | tr -d ' '; }
seconds() { printf '%.0f\n' "$(probe "$1" v:duration)"; }
count() { ls "$(dirname "$1")" | wc -l | tr -d ' '; }
lines() { awk '{ print length }' "$1" | sort -u | tr '\n' ' ' | sed 's/ $//'; echo " x $(wc -l <"$1")"; }
top() { head -1 "$1" | fold -w1 | sort -u | tr -d '\n'; echo; }
chars() { tr -d '\n' <"$1" | fold -w1 | sort -u | tr -d '\n'; echo; }
same() { compare -metric AE "$1" "$work/in/photo.jpg" null: 2>&1 | cut -d' ' -f1; }

# Converts the source with the settings (separated by ";") into the target row, in $work/out.
converted() { # settings "category extension [occurrence]" source
    settings="$1"
    source="$3"
    set -- $2
    index=$(row "$1" "$2" "${3:-1}")
    category="$1"
    set --
    old="$IFS"
    IFS=';'
    for setting in $settings; do
        [ "$setting" = - ] || set -- "$@" --set "$setting"
    done
    IFS="$old"
    "$bin/zeldrive" "$@" convert "$category" "$index" "$work/out" "$work/in/$source" 2>/dev/null
}

failures=0
checked=0
# dialog | settings (";" between them) | category extension [occurrence] | source | judge
# question | expected
# Expected: "=text" exactly, "~text" contained, "<n" or ">n" a number, "fails" a refusal.
while IFS='|' read -r dialog settings target source judge expected; do
    case "$dialog" in '' | '#'*) continue ;; esac
    [ -n "$only" ] && [ "$dialog" != "$only" ] && continue
    case "$judge" in
    why*) echo "$dialog | $settings | not judged: ${judge#why }"; continue ;;
    esac
    out="$work/out"
    rm -rf "$out" && mkdir -p "$out"
    said=$(converted "$settings" "$target" "$source" | tail -1)
    file="$out/$(ls "$out" | head -1)"
    if [ "$expected" = fails ]; then
        got=$(echo "$said" | cut -f1)
        [ "$got" = failed ] && result=ok || result=WRONG
    elif [ "${said%%	*}" != converted ]; then
        got="$said"
        result=WRONG
    else
        tool=${judge%% *}
        question=${judge#"$tool"}
        got=$("$tool" "$file" "${question# }")
        case "$expected" in
        =*) [ "$got" = "${expected#=}" ] && result=ok || result=WRONG ;;
        "~"*) case "$got" in *"${expected#"~"}"*) result=ok ;; *) result=WRONG ;; esac ;;
        '<'*) [ "${got:-0}" -lt "${expected#<}" ] 2>/dev/null && result=ok || result=WRONG ;;
        '>'*) [ "${got:-0}" -gt "${expected#>}" ] 2>/dev/null && result=ok || result=WRONG ;;
        esac
    fi
    checked=$((checked + 1))
    echo "$dialog | $settings | $judge | $got | $result"
    [ "$result" = ok ] || failures=$((failures + 1))
done <<'TABLE'
# JPEG
JPEG|JPEG/quality=10|images .jpg|photo.jpg|im %Q|=10
JPEG|JPEG/quality=90|images .jpg|photo.jpg|im %Q|=90
JPEG|JPEG/colorspace=110|images .jpg|photo.jpg|im %[colorspace]|=CMYK
JPEG|JPEG/colorspace=100|images .jpg|photo.jpg|im %[colorspace]|=Gray
JPEG|JPEG/colorspace=102|images .jpg|photo.jpg|im %[colorspace]|=sRGB
JPEG|JPEG/colorspace=109|images .jpg|photo.jpg|im %[fx:mean.g>0.4]|=1
JPEG|JPEG/interlace=1|images .jpg|photo.jpg|im %[interlace]|=JPEG
JPEG|JPEG/interlace=0|images .jpg|photo.jpg|im %[interlace]|=None
JPEG|JPEG/comment=1;JPEG/commentTxt=sweep|images .jpg|photo.jpg|exif Comment|=sweep
JPEG|JPEG/remove_exif=1|images .jpg|photo.jpg|exif Make|=
JPEG|JPEG/remove_exif=0|images .jpg|photo.jpg|exif Make|=Canon
JPEG|JPEG/remove_iptc=1||photo.jpg|why the photograph holds no IPTC block to remove|
JPEG|JPEG/remove_icm=1||photo.jpg|why the photograph holds no colour profile to remove|
JPEG|JPEG/add_a_profile_exif=1||photo.jpg|why it needs a profile file chosen in the dialog|
# JPEG 2000: the ratio of the raw 480 x 360 x 3 bytes to the file
JPEG 2000|JPEG 2000/quality=-1;JPEG 2000/rate=50;JPEG 2000/file_size=-1|images .jp2|photo.jpg|size|<16000
JPEG 2000|JPEG 2000/quality=-1;JPEG 2000/rate=5;JPEG 2000/file_size=-1|images .jp2|photo.jpg|size|>60000
JPEG 2000|JPEG 2000/quality=-1;JPEG 2000/rate=-1;JPEG 2000/file_size=20|images .jp2|photo.jpg|size|<30000
JPEG 2000|JPEG 2000/quality=-1;JPEG 2000/rate=-1;JPEG 2000/file_size=-1;JPEG 2000/lossless_coding=1|images .jp2|photo.jpg|same|=0
JPEG 2000|JPEG 2000/quality=30;JPEG 2000/rate=-1;JPEG 2000/file_size=-1|images .jp2|photo.jpg|size|<60000
JPM|JPM/compression=5||photo.jpg|why no JPM writer is installed here (the row says so)|
# TIFF
TIFF|TIFF/compression=7|images .tif 2|photo.jpg|exif Compression|=Uncompressed
TIFF|TIFF/compression=12|images .tif 2|photo.jpg|exif Compression|=T4/Group 3 Fax
TIFF|TIFF/compression=13|images .tif 2|photo.jpg|exif Compression|=T6/Group 4 Fax
TIFF|TIFF/compression=10|images .tif 2|photo.jpg|kind|fails
TIFF|TIFF/compression=5|images .tif 2|photo.jpg|exif Compression|=JPEG
TIFF|TIFF/compression=6|images .tif 2|photo.jpg|exif Compression|=PackBits
TIFF|TIFF/compression=1|images .tif 2|photo.jpg|exif Compression|=Adobe Deflate
TIFF|TIFF/compression=15|images .tif 2|photo.jpg|kind|fails
TIFF|TIFF/compression=14|images .tif 2|photo.jpg|kind|fails
TIFF|TIFF/nbcolors=2|images .tif 2|photo.jpg|exif BitsPerSample|=1
TIFF|TIFF/nbcolors=16|images .tif 2|photo.jpg|im %k|<17
TIFF|TIFF/nbcolors=256|images .tif 2|photo.jpg|im %k|<257
TIFF|TIFF/nbcolors=255|images .tif 2|photo.jpg|im %k|>256
TIFF|TIFF/dpi_horizontal=200;TIFF/dpi_vertical=150;TIFF/resolution=1|images .tif 2|photo.jpg|exif XResolution|=200
TIFF|TIFF/dpi_horizontal=200;TIFF/dpi_vertical=150;TIFF/resolution=1|images .tif 2|photo.jpg|exif YResolution|=150
TIFF|TIFF/resolution=0|images .tif 2|photo.jpg|exif ResolutionUnit|=cm
TIFF|TIFF/resolution=1|images .tif 2|photo.jpg|exif ResolutionUnit|=inches
TIFF|TIFF/resolution=2|images .tif 2|photo.jpg|exif ResolutionUnit|=None
TIFF|TIFF/comment=1;TIFF/commentTxt=sweep|images .tif 2|photo.jpg|exif ImageDescription|=sweep
TIFF|TIFF/copyright=1;TIFF/copyrightTxt=owner|images .tif 2|photo.jpg|exif Copyright|=owner
TIFF|TIFF/author=1;TIFF/authorTxt=maker|images .tif 2|photo.jpg|exif Artist|=maker
TIFF|TIFF/dpi_horizontal=200;TIFF/dpi_vertical=200;TIFF/resolution=1;PDF/dpi=100|images .tif 2|pages.pdf|im %wx%h|=1653x2339
TIFF|TIFF/dpi_horizontal=200;TIFF/dpi_vertical=200;TIFF/resolution=1;PDF/dpi=100|images .tif 2|pages.pdf|count|=2
# PDF: every page size, in points
PDF|PDF/formatPage=A0|images .pdf|photo.jpg|pdf Page size|~2384 x 3370
PDF|PDF/formatPage=A1|images .pdf|photo.jpg|pdf Page size|~1684 x 2384
PDF|PDF/formatPage=A2|images .pdf|photo.jpg|pdf Page size|~1191 x 1684
PDF|PDF/formatPage=A3|images .pdf|photo.jpg|pdf Page size|~842 x 1191
PDF|PDF/formatPage=A4|images .pdf|photo.jpg|pdf Page size|~595 x 842
PDF|PDF/formatPage=A5|images .pdf|photo.jpg|pdf Page size|~420 x 595
PDF|PDF/formatPage=B0|images .pdf|photo.jpg|pdf Page size|~2835 x 4008
PDF|PDF/formatPage=B1|images .pdf|photo.jpg|pdf Page size|~2004 x 2835
PDF|PDF/formatPage=B2|images .pdf|photo.jpg|pdf Page size|~1417 x 2004
PDF|PDF/formatPage=B3|images .pdf|photo.jpg|pdf Page size|~1001 x 1417
PDF|PDF/formatPage=B4|images .pdf|photo.jpg|pdf Page size|~709 x 1001
PDF|PDF/formatPage=B5|images .pdf|photo.jpg|pdf Page size|~499 x 709
PDF|PDF/formatPage=executive|images .pdf|photo.jpg|pdf Page size|~540 x 720
PDF|PDF/formatPage=对开本|images .pdf|photo.jpg|pdf Page size|~612 x 936
PDF|PDF/formatPage=四开本|images .pdf|photo.jpg|pdf Page size|~610 x 780
PDF|PDF/formatPage=信纸|images .pdf|photo.jpg|pdf Page size|~612 x 792
PDF|PDF/formatPage=小报|images .pdf|photo.jpg|pdf Page size|~792 x 1224
PDF|PDF/formatPage=11x17|images .pdf|photo.jpg|pdf Page size|~792 x 1224
PDF|PDF/formatPage=halfletter|images .pdf|photo.jpg|pdf Page size|~396 x 612
PDF|PDF/formatPage=usletter|images .pdf|photo.jpg|pdf Page size|~612 x 792
PDF|PDF/formatPage=usletter|video .pdf|film.avi|pdf Page size|~612 x 792
PDF|PDF/formatPage=A4;PDF/landscape=1|images .pdf|photo.jpg|pdf Page size|~842 x 595
PDF|PDF/formatPage=;PDF/dpi=144|images .pdf|photo.jpg|pdf Page size|~240 x 180
PDF|PDF/compression=255|images .pdf|photo.jpg|bytes /Filter /[A-Za-z]*|=absent
PDF|PDF/compression=21|images .pdf|photo.jpg|images 9|=ccitt
PDF|PDF/compression=43|images .pdf|photo.jpg|images 9|=jpeg
PDF|PDF/compression=3|images .pdf|photo.jpg|bytes /Filter /[A-Za-z]*|=/Filter /LZWDecode
PDF|PDF/compression=4|images .pdf|photo.jpg|bytes /Filter /[A-Za-z]*|=/Filter /RunLengthDecode
PDF|PDF/compression=1|images .pdf|photo.jpg|bytes /Filter /[A-Za-z]*|=/Filter /FlateDecode
PDF|PDF/centre=0;PDF/x=10;PDF/y=20||photo.jpg|why the picture's place on the page is only seen in its drawing commands|
PDF|PDF/epdf=1||photo.jpg|why an encapsulated PDF of one picture is the same one-page PDF here|
# EPS and PostScript
EPS|EPS/eps_type=17|images .eps|photo.jpg|bytes LanguageLevel: .|=LanguageLevel: 1
EPS|EPS/eps_type=18;EPS/compression_type=3|images .eps|photo.jpg|bytes LanguageLevel: .|=LanguageLevel: 2
EPS|EPS/eps_type=427;EPS/compression_type=3|images .eps|photo.jpg|bytes LanguageLevel: .|=LanguageLevel: 3
EPS|EPS/eps_type=94|images .eps|photo.jpg|kind|~PostScript
EPS|EPS/eps_type=95|images .eps|photo.jpg|bytes %%BeginPreview|=%%BeginPreview
EPS|EPS/eps_type=135|images .eps|photo.jpg|kind|~DOS EPS Binary File
EPS|EPS/eps_type=18;EPS/compression_type=0|images .eps|photo.jpg|bytes /[LDR][A-Za-z]*Decode filter|=absent
EPS|EPS/eps_type=18;EPS/compression_type=3|images .eps|photo.jpg|bytes /[LDR][A-Za-z]*Decode filter|=/LZWDecode filter
EPS|EPS/eps_type=18;EPS/compression_type=43|images .eps|photo.jpg|bytes /[LDR][A-Za-z]*Decode filter|=/DCTDecode filter
EPS|EPS/eps_type=18;EPS/compression_type=4|images .eps|photo.jpg|bytes /[LDR][A-Za-z]*Decode filter|=/RunLengthDecode filter
# GIF
GIF|GIF/type=31|images .gif|photo.jpg|bytes GIF8.a|=GIF87a
GIF|GIF/type=26|images .gif|photo.jpg|bytes GIF8.a|=GIF89a
GIF|GIF/interlace=1|images .gif|photo.jpg|im %[interlace]|=GIF
GIF|GIF/interlace=0|images .gif|photo.jpg|im %[interlace]|=None
GIF|GIF/nbcolors=16|images .gif|photo.jpg|im %k|<17
GIF|GIF/nbcolors=2|images .gif|photo.jpg|im %k|=2
GIF|GIF/nbcolors=256|images .gif|photo.jpg|im %k|>200
GIF|GIF/transparency=1;GIF/color=16777215|images .gif|photo.jpg|im %A|~True
GIF|GIF/transparency=0|images .gif|photo.jpg|im %A|=False
GIF|GIF/loop=1|images .gif|moving.gif|exif AnimationIterations|=255
GIF|GIF/loop=0|images .gif|moving.gif|exif AnimationIterations|=Infinite
GIF|GIF/interval=500|images .gif|moving.gif|im %T|=50
GIF|GIF/comment=1;GIF/commentTxt=sweep|images .gif|photo.jpg|exif Comment|=sweep
GIF|GIF/compress=1||photo.jpg|why GIF pictures are always LZW-coded|
# PNG
PNG|PNG/png_type=1|images .png|photo.jpg|exif ColorType|=RGB with Alpha
PNG|PNG/png_type=2|images .png|photo.jpg|exif ColorType|=RGB
PNG|PNG/png_type=3|images .png|photo.jpg|exif ColorType|=Grayscale
PNG|PNG/png_type=3|images .png|photo.jpg|exif BitDepth|=8
PNG|PNG/png_type=4;PNG/nbcolors=16|images .png|photo.jpg|exif ColorType|=Palette
PNG|PNG/png_type=4;PNG/nbcolors=16|images .png|photo.jpg|im %k|<17
PNG|PNG/transparency=1;PNG/color=16777215;PNG/png_type=1|images .png|photo.jpg|im %A|~True
PNG|PNG/quality=10|images .png|photo.jpg|size|>400000
PNG|PNG/quality=95|images .png|photo.jpg|size|<320000
PNG|PNG/interlace=1|images .png|photo.jpg|exif Interlace|=Adam7 Interlace
PNG|PNG/interlace=0|images .png|photo.jpg|exif Interlace|=Noninterlaced
PNG|PNG/comment=1;PNG/commentTxt=sweep|images .png|photo.jpg|exif Comment|=sweep
PNG|PNG/comment=1;PNG/commentTxt=sweep;PNG/compresscomment=1|images .png|photo.jpg|bytes zTXt|=zTXt
# BMP
BMP|BMP/nbcolors=2;BMP/compress=0|images .bmp|photo.jpg|exif BitDepth|=1
BMP|BMP/nbcolors=16;BMP/compress=0|images .bmp|photo.jpg|exif BitDepth|=4
BMP|BMP/nbcolors=16;BMP/compress=1|images .bmp|photo.jpg|im %k|<17
BMP|BMP/nbcolors=256;BMP/compress=0|images .bmp|photo.jpg|exif BitDepth|=8
BMP|BMP/nbcolors=255|images .bmp|photo.jpg|exif BitDepth|=24
BMP|BMP/nbcolors=256;BMP/compress=1|images .bmp|photo.jpg|exif Compression|=8-Bit RLE
BMP|BMP/nbcolors=256;BMP/compress=0|images .bmp|photo.jpg|exif Compression|=None
BMP|BMP/depth=0|images .bmp|photo.jpg|exif BMPVersion|=Windows V3
BMP|BMP/depth=1|images .bmp|photo.jpg|exif BMPVersion|=OS/2 V1
BMP|BMP/depth=2|images .bmp|photo.jpg|exif BMPVersion|=Windows V5
BMP|BMP/XP_profile=1|images .bmp|photo.jpg|im %wx%h|=48x48
ECW|ECW/ratio=10||photo.jpg|why no ECW encoder is packaged for Debian (the row says so)|
FPX|FPX/factor=50||photo.jpg|why no FlashPix writer is packaged for Debian (the row says so)|
# Icons
ICO|ICO/size=16|images .ico|photo.jpg|ico width|=16
ICO|ICO/size=48|images .ico|photo.jpg|ico width|=48
ICO|ICO/nbcolors=1|images .ico|photo.jpg|ico bit-depth|=1
ICO|ICO/nbcolors=4|images .ico|photo.jpg|ico bit-depth|=4
ICO|ICO/nbcolors=8|images .ico|photo.jpg|ico bit-depth|=8
ICO|ICO/nbcolors=24|images .ico|photo.jpg|ico bit-depth|=24
# IFF and LBM
IFF|IFF/type_iff=0|images .iff|photo.jpg|ilbm input is|~HAM6
IFF|IFF/type_iff=1|images .iff|photo.jpg|ilbm input is|~HAM8
IFF|IFF/type_iff=2|images .iff|photo.jpg|ilbm input is|~24-bit
IFF|IFF/compress=1|images .iff|photo.jpg|ilbm compression|~byterun1
IFF|IFF/compress=0|images .iff|photo.jpg|ilbm compression|~none
LBM|IFF/type_iff=1|images .lbm|photo.jpg|ilbm input is|~HAM8
LBM|LBM/compress=1|images .lbm|photo.jpg|ilbm compression|~byterun1
LBM|LBM/compress=0|images .lbm|photo.jpg|ilbm compression|~none
# MIFF
MIFF|MIFF/compression=0|images .mif|photo.jpg|im %C|=None
MIFF|MIFF/compression=4|images .mif|photo.jpg|im %C|=RLE
MIFF|MIFF/compression=1|images .mif|photo.jpg|im %C|=Zip
MIFF|MIFF/compression=14|images .mif|photo.jpg|im %C|=BZip
# Portable anymaps
PBM|PBM/pbm_ascii=1|images .pbm|photo.jpg|bytes P[14]|=P1
PBM|PBM/pbm_ascii=0|images .pbm|photo.jpg|bytes P[14]|=P4
PBM|PBM/pgm_ascii=1|images .pgm|photo.jpg|bytes P[25]|=P2
PBM|PBM/pgm_ascii=0|images .pgm|photo.jpg|bytes P[25]|=P5
PBM|PBM/ppm_ascii=1|images .ppm|photo.jpg|bytes P[36]|=P3
PBM|PBM/ppm_ascii=0|images .ppm|photo.jpg|bytes P[36]|=P6
# TARGA
TARGA|TARGA/nbcolors=2|images .tga|photo.jpg|im %k|=2
TARGA|TARGA/nbcolors=16|images .tga|photo.jpg|im %k|<17
TARGA|TARGA/nbcolors=256|images .tga|photo.jpg|im %k|<257
TARGA|TARGA/nbcolors=255|images .tga|photo.jpg|im %k|>256
TARGA|TARGA/compression=1|images .tga|photo.jpg|im %C|=RLE
TARGA|TARGA/compression=0|images .tga|photo.jpg|im %C|=None
# ASCII art: a text, which is its own judge
TXT|TXT/buffer=ZQ|images .txt|dark.png|chars|~QZ
TXT|TXT/quantize=1|images .txt|photo.jpg|chars|= #
TXT|TXT/quantize=1;TXT/inverse=1|images .txt|dark.png|chars|= #
TXT|TXT/quantize=1;TXT/inverse=1|images .txt|dark.png|top|= 
TXT|TXT/quantize=1;TXT/inverse=0|images .txt|dark.png|top|=#
TXT|TXT/dither=1|images .txt|photo.jpg|lines|=480 x 180
TXT|TXT/buffer=#.;TXT/width=40;TXT/height=20|images .txt|photo.jpg|lines|=40 x 20
SYS|-||photo.jpg|why the logo kind lives for the run only and is set in the dialog|
# Flash
SWF|SWF/framerate=12|images .swf|photo.jpg|probe v:r_frame_rate|=12/1
SWF|SWF/width=240;SWF/height=180|images .swf|photo.jpg|probe v:width|=240
SWF|SWF/compression=10|images .swf|photo.jpg|size|<20000
SWF|SWF/compression=95|images .swf|photo.jpg|size|>20000
# Films
MPEG|MPEG/nb_seconds=2|images .mpg|photo.jpg|seconds|=2
MPEG|MPEG/nb_seconds=4|images .mpg|photo.jpg|seconds|=4
MPEG_AVI|MPEG_AVI/width=160;MPEG_AVI/height=120|video .mpg|film.avi|probe v:width|=160
MPEG_AVI|MPEG_AVI/layer=1||film.avi|why the film reader finds no sound in an AVI of PCM sound here, so no MPEG sound is made (noted)|
MPEG_AVI|MPEG_AVI/audio_bitrate=64||film.avi|why as for the layer|
MPEG_AVI|MPEG_AVI/video_only=1|video .mpg|film.avi|probe a:codec_name|=
# Sounds
MP3|MP3/samplesPerSec=22050;MP3/bitsPerSample=64|audio .mp3|tone.wav|probe a:sample_rate|=22050
MP3|MP3/samplesPerSec=44100;MP3/bitsPerSample=320|audio .mp3|tone.wav|probe a:bit_rate|=320000
MP3|MP3/samplesPerSec=48000;MP3/bitsPerSample=128|audio .mp3|tone.wav|probe a:sample_rate|=48000
MP3|MP3/samplesPerSec=8000;MP3/bitsPerSample=8|audio .mp3|tone.wav|probe a:bit_rate|=8000
MP3|MP3/mono=1|audio .mp3|tone.wav|probe a:channels|=1
MP3|MP3/mono=0|audio .mp3|tone.wav|probe a:channels|=2
MP3|MP3/disable_vbr=1|audio .mp3|tone.wav|bytes Info|=absent
MP3|MP3/disable_vbr=0|audio .mp3|tone.wav|bytes Info|=Info
MP3|MP3/high_quality=1||tone.wav|why the encoder's care leaves no mark in the file|
WAV|WAV/samplesPerSec=11025|audio .wav|tone.wav|probe a:sample_rate|=11025
WAV|WAV/samplesPerSec=22050|audio .wav|tone.wav|probe a:sample_rate|=22050
WAV|WAV/samplesPerSec=32000|audio .wav|tone.wav|probe a:sample_rate|=32000
WAV|WAV/samplesPerSec=48000|audio .wav|tone.wav|probe a:sample_rate|=48000
WAV|WAV/stereo=0|audio .wav|tone.wav|probe a:channels|=1
WAV|WAV/stereo=1|audio .wav|tone.wav|probe a:channels|=2
WAV|WAV/bitsPerSample=128000||tone.wav|why the bytes a second of PCM follow from its rate and channels|
MP2|-|audio .mp2|tone.wav|probe a:sample_rate|=44100
# Rows whose own recipe fixes the size, colours or frames, and the sounds resampled for MPEG audio
MP2|-|audio .mp2|low.wav|probe a:sample_rate|=32000
MP2|-|audio .mpg|low.wav|probe a:sample_rate|=32000
MP2|-|audio .snd 2|low.wav|probe a:sample_rate|=32000
PBITM|-|images .pbitm|photo.jpg|ours %wx%h %k|=32x31 2
RLE|-|images .rle|photo.jpg|rle|<17
IAX|-|images .iax|moving.gif|size|=1200
HDF|-|images .hdf|pages.pdf|names|=pages0000.hdf pages0001.hdf
LAME|plug_use_lame=1;plug\LAME/preset=0|audio .mp3|tone.wav|probe a:sample_rate|=16000
LAME|plug_use_lame=1;plug\LAME/preset=5|audio .mp3|tone.wav|probe a:sample_rate|=44100
LAME|plug_use_lame=1;plug\LAME/preset=5;plug\LAME/joint=4|audio .mp3|tone.wav|probe a:channels|=1
LAME|plug_use_lame=1;plug\LAME/preset=5;plug\LAME/downmix=1|audio .mp3|tone.wav|probe a:channels|=1
LAME|plug_use_lame=1;plug\LAME/preset=5;plug\LAME/bitrate=64|audio .mp3|tone.wav|probe a:bit_rate|>100000
BLADE|plug_use_blade=1||tone.wav|why no BladeEnc program is packaged for Debian|
AVI|-||photo.jpg|why its options are asked by the batch before it writes one film of the selection|
TABLE
echo "$checked values checked, $failures wrong"
[ "$failures" -eq 0 ]
