#!/bin/sh
# Pictures of 16 bits a sample keep them when converted to PNG, TIFF, portable anymaps and the
# other formats that hold them, with the options of a new user; a depth that the options choose
# holds, and 8-bit sources stay 8-bit. Judged by ImageMagick's identify (depth and every sample),
# pngcheck, tiffinfo, netpbm's pamfile, and for PDF poppler's pdfimages and Ghostscript.
# Run: sample-depth.sh BUILD_BIN_FOLDER
set -eu
bin="$1"
prefix=zeldepth
. "$(dirname "$0")/fresh-home.sh"
cd "$work"
samples() { # FILE [IMAGEMAGICK OPTIONS...]: every pixel of the first picture at 16 bits
    file="$1"
    shift
    "$convert" "${file}[0]" "$@" -depth 16 txt:- | awk 'NR > 1 { print $1, $2 }'
}

# The sources: grey, colour, and both with alpha at 16 bits, a 16-bit TIFF and PPM, and an
# 8-bit picture.
"$convert" -size 64x48 gradient: -depth 16 grey.png
"$convert" -size 64x48 gradient:red-blue -depth 16 colour.png
"$convert" -size 64x48 gradient:red-blue \( -size 64x48 gradient: \) -alpha off \
    -compose CopyOpacity -composite -depth 16 alpha.png
"$convert" -size 64x48 gradient: \( -size 48x64 gradient: -rotate 90 \) -alpha off \
    -compose CopyOpacity -composite -depth 16 greyalpha.png
"$convert" colour.png -depth 16 colour16.tif
"$convert" colour.png -depth 16 colour16.ppm
"$convert" -size 64x48 gradient:orange-teal -depth 8 eight.png

# source, target extension, depth the target must have, and whether it keeps every sample (JPEG
# 2000 is coded with loss)
while read -r source extension depth exact; do
    name="${source%.*}"
    folder="out-$source-${extension#.}"
    mkdir "$folder"
    zeldrive convert images "$(row images "$extension")" "$folder" "$source" </dev/null >outcome || true
    target="$folder/$name$extension"
    grep -q "^converted	$target" outcome || {
        complain "$source to $extension: $(cat outcome)"
        continue
    }
    said=$("$identify" -format %z "${target}[0]")
    [ "$said" = "$depth" ] || complain "$source to $extension has $said bits a sample, not $depth"
    # A portable anymap holds no alpha.
    flatten=
    [ "$extension" = .pnm ] && flatten="-alpha off"
    # shellcheck disable=SC2086
    if [ "$exact" = exact ] && [ "$(samples "$source" $flatten)" != "$(samples "$target")" ]; then
        complain "$source to $extension changed samples"
    fi
    case "$extension" in
    .png) pngcheck -q "$target" >/dev/null || complain "pngcheck: $(pngcheck "$target")" ;;
    .tif)
        tiffinfo "$target" 2>/dev/null | grep -q "Bits/Sample: $depth" \
            || complain "tiffinfo on $source to $extension: $(tiffinfo "$target" 2>&1)"
        ;;
    .pnm)
        maxval=255
        [ "$depth" = 16 ] && maxval=65535
        pamfile "$target" | grep -q "maxval $maxval" \
            || complain "pamfile on $source to $extension: $(pamfile "$target")"
        ;;
    esac
done <<EOF
grey.png .png 16 exact
grey.png .tif 16 exact
grey.png .pnm 16 exact
colour.png .png 16 exact
colour.png .tif 16 exact
colour.png .pnm 16 exact
alpha.png .png 16 exact
alpha.png .tif 16 exact
alpha.png .pnm 16 exact
greyalpha.png .png 16 exact
colour16.tif .png 16 exact
colour16.tif .pnm 16 exact
colour16.ppm .png 16 exact
colour16.ppm .tif 16 exact
colour.png .sgi 16 exact
colour.png .psd 16 exact
colour.png .mif 16 exact
colour.png .dpx 16 exact
colour.png .jp2 16 close
colour.png .mng 16 exact
eight.png .png 8 exact
eight.png .tif 8 exact
eight.png .pnm 8 exact
EOF

# Rows laid without interlacing go into the file as they lie in memory.
mkdir straight
zeldrive --set PNG/interlace=0 convert images "$(row images .png)" straight alpha.png >/dev/null || true
[ "$(samples alpha.png)" = "$(samples straight/alpha.png)" ] \
    || complain "alpha.png to a PNG without interlacing changed samples"

# A depth that the options name holds: 24-bit RGB PNG, and TIFF of 16 million colours.
mkdir chosen
zeldrive --set PNG/png_type=2 convert images "$(row images .png)" chosen colour.png >/dev/null || true
zeldrive --set TIFF/nbcolors=255 convert images "$(row images .tif)" chosen colour.png >/dev/null || true
for target in chosen/colour.png chosen/colour.tif; do
    said=$("$identify" -format %z "$target" 2>&1)
    [ "$said" = 8 ] || complain "$target, whose options chose 8 bits, has: $said"
done

# PDF: the page's image of a 16-bit picture holds 16 bits a component in the lossless codings, of
# an 8-bit one 8, and with JPEG compression 8. On a page of the picture's own size Ghostscript
# renders the very samples, at 16 bits. (Poppler's pdfimages takes out 16-bit images black.)
mkdir pdf pdf/jpeg pdf/own
for source in colour.png eight.png; do
    zeldrive convert images "$(row images .pdf)" pdf "$source" >/dev/null || true
    zeldrive --set PDF/formatPage= convert images "$(row images .pdf)" pdf/own "$source" \
        >/dev/null || true
done
zeldrive --set PDF/compression=43 convert images "$(row images .pdf)" pdf/jpeg colour.png \
    >/dev/null || true
for case in "colour 16 pdf" "eight 8 pdf" "colour 8 pdf/jpeg" "colour 16 pdf/own"; do
    # shellcheck disable=SC2086
    set -- $case
    target="$3/$1.pdf"
    bits=$(pdfimages -list "$target" 2>&1 | awk 'NR == 3 { print $8 }')
    [ "$bits" = "$2" ] || complain "$1.png to $target: ${bits:-no image} bits a component, not $2"
done
pdfinfo pdf/colour.pdf | grep -q '^PDF version: *1.5' \
    || complain "a PDF of 16-bit samples that says $(pdfinfo pdf/colour.pdf | grep version)"
for name in colour eight; do
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png48 -r72 -sOutputFile="pdf/$name-page.png" \
        "pdf/own/$name.pdf"
    [ "$(samples "$name.png")" = "$(samples "pdf/$name-page.png")" ] \
        || complain "Ghostscript renders $name.pdf with other samples than $name.png"
done

finish
