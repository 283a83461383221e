// Our own PDF writer for picture targets: one page a frame, the picture as an image object,
// its pixels coded as chosen. ImageMagick's PDF coder is refused by the system's
// policy, and PostScript targets of level 2 and 3 are made from this PDF by Ghostscript.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"
#include "magick/Image.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace zel::pdf {

// How a page's pixels are coded.
enum class PdfCompression
{
    None,
    Zip,
    Lzw,
    RunLength,
    Fax, // CCITT group 4, in black and white
    Jpeg,
};

// The compression that a stored PDF `compression` names: 1 Zip, 3 LZW, 4 run lengths, 21 fax,
// 43 JPEG, any other value none.
PdfCompression pdfCompressionOf(int compression);

// A paper size by the name that is stored, with the text that the options offer it under (empty
// for a name that is only read from older settings) and its portrait size in points.
struct PaperSize
{
    std::string_view name;
    std::string_view offeredAs;
    double width;
    double height;
};

// Every paper size the writer knows, the offered ones first in the order they are offered.
std::span<const PaperSize> paperSizes();

// The size of that name, compared without regard to case; null for a name no row has.
const PaperSize* paperSizeNamed(std::string_view name);

struct PdfPage
{
    std::string paper; // "" gives each page the picture's own size; "A4", "Letter", "A3" ...
    bool landscape = false; // turns the paper
    bool centre = true; // centre the picture; otherwise place it at x, y from the top left
    int x = 0; // points
    int y = 0;
    int density = 72; // dots per inch of the picture on its own-size page
    PdfCompression compression = PdfCompression::Zip;
    int quality = 85; // for JPEG
    // Samples of 16 bits (a PDF 1.5 file), for a picture read from a file of more than 8 bits a
    // sample, in the codings that keep every bit; JPEG stays at 8 and fax at 1.
    bool sixteenBits = false;
};

Result<ByteBuffer> writePdf(const magick::Image& frames, const PdfPage& page);

// A plain text (UTF-8) printed literally in Courier 12, 66 lines a page, 25 points from the left.
// Characters outside ASCII are drawn with the viewer's own STSong-Light (not embedded).
// Page type 0 is A3, 1 is A4, 2 is Letter.
Result<ByteBuffer> textToPdf(std::string_view utf8, int pageType = 1);

// A text read as a command script (see PdfScript.h), whose pictures and sounds lie in `folder`.
// A text that breaks the script's rules (a plain text holding "<" ...) prints as it stands.
Result<ByteBuffer> scriptOrTextToPdf(
    std::string_view text, const std::filesystem::path& folder, int pageType = 1);

// Writes folder/NAME.pdf from the text file at textPath; 1 on success, 0 on failure.
int txtToPDF(const std::string& textPath, const std::string& targetFolder, int pageType = 1);

} // namespace zel::pdf

// The conversion engine names the writer as its own.
namespace zel::convert {
using pdf::PdfCompression;
using pdf::PdfPage;
using pdf::writePdf;
} // namespace zel::convert
