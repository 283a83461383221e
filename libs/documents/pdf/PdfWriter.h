// Our own PDF writer for picture targets: one page a frame, the picture as an image object,
// compressed with Deflate or kept as JPEG. ImageMagick's PDF coder is refused by the system's
// policy, and PostScript and EPS targets are made from this PDF by Ghostscript.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"
#include "magick/Image.h"

#include <string>

namespace zel::pdf {

struct PdfPage
{
    std::string paper; // "" gives each page the picture's own size; "A4", "Letter", "A3" ...
    bool landscape = false; // turns the paper
    bool centre = true; // centre the picture; otherwise place it at x, y from the top left
    int x = 0; // points
    int y = 0;
    int density = 72; // dots per inch of the picture on its own-size page
    bool jpeg = false; // JPEG compression in place of Deflate
    int quality = 85; // for JPEG
};

Result<ByteBuffer> writePdf(const magick::Image& frames, const PdfPage& page);

} // namespace zel::pdf

// The conversion engine names the writer as its own.
namespace zel::convert {
using pdf::PdfPage;
using pdf::writePdf;
} // namespace zel::convert
