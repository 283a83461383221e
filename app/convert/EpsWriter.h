// PostScript of pictures, written by our own code so that the kind of file and the compression of
// its pixels are the ones chosen. Encapsulated PostScript holds one picture: plain EPS at language
// level 1, 2 or 3, EPSI with a one-bit preview in its comments, and EPT, the binary form with a
// TIFF preview beside it. A PostScript document holds a page a picture.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <span>

namespace zel::convert {

enum class EpsKind
{
    Level1, // pixels as hexadecimal text, which every PostScript reader takes
    Level2,
    Level3,
    Interchange, // level 1 with a one-bit preview in the comments
    TiffPreview, // level 1 in a binary wrapper that carries a TIFF preview
};

enum class EpsCompression
{
    None,
    Lzw,
    RunLength,
    Jpeg,
    Fax, // CCITT group 4, for a picture of black and white
};

struct EpsPicture
{
    Raster pixels; // 8-bit RGB
    ByteBuffer jpeg; // the pixels as a JPEG file, for EpsCompression::Jpeg
    ByteBuffer fax; // the pixels as CCITT group 4 data, for EpsCompression::Fax
    ByteBuffer tiff; // the preview of EpsKind::TiffPreview
    double dotsPerInch = 72; // of the pixels on paper: 72 makes a pixel a point
};

// The kind that a stored `eps_type` names (0 and unknown values: level 1).
EpsKind epsKindOf(int epsType);

// The compression that a stored `compression_type` names.
EpsCompression epsCompressionOf(int compressionType);

// The file. Level 1 knows no decoding filters, so its kinds keep the pixels uncompressed.
Result<ByteBuffer> writeEps(const EpsPicture& picture, EpsKind kind, EpsCompression compression);

// A document of one page a picture, each page the picture's size. Its pixels are hexadecimal text
// at level 1 when uncompressed, and go through level 2's decoding filters otherwise.
Result<ByteBuffer> writePostScript(std::span<const EpsPicture> pages, EpsCompression compression);

} // namespace zel::convert
