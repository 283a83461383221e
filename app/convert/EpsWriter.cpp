/*
 * Builds PostScript in memory by appending text and coded pixels to one byte buffer. Both entry
 * points check their pictures first, then write the header comments and hand each picture to
 * appendPicture, which writes hexadecimal samples at level 1 and a chain of filters above it. The
 * size in points used in the header and the scale used for drawing come from the same calculation,
 * so they agree. The helpers share nothing but the buffer, so the order of the calls is the order
 * of the file.
 */
#include "convert/EpsWriter.h"

#include "documents/pdf/PixelCoding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace zel::convert {

namespace {

void appendText(ByteBuffer& out, std::string_view text)
{
    append(out, asBytes(text));
}

// ASCII base-85 text in lines of 75 characters, closed by "~>".
void appendAscii85(ByteBuffer& out, Bytes data)
{
    // Counts letters across groups, so a group may be split over two lines; the decoder skips
    // white space.
    int column = 0;
    const auto put = [&](char letter) {
        out.push_back(std::byte(letter));
        if (++column == 75) {
            out.push_back(std::byte('\n'));
            column = 0;
        }
    };
    for (size_t at = 0; at < data.size(); at += 4) {
        const size_t count = std::min<size_t>(4, data.size() - at);
        uint32_t group = 0;
        for (size_t index = 0; index < 4; ++index)
            group = group << 8 | (index < count ? std::to_integer<uint32_t>(data[at + index]) : 0);
        // Only a full group of zeros shrinks to "z". A short last group keeps its letters, because
        // their number tells the decoder how many bytes it held.
        if (count == 4 && group == 0) {
            put('z');
            continue;
        }
        char letters[5];
        // The remainders come lowest digit first, so the letters are filled from the back.
        for (int index = 4; index >= 0; --index) {
            letters[index] = static_cast<char>('!' + group % 85);
            group /= 85;
        }
        // n bytes need n + 1 letters: a last lone 0xFF is padded to 0xFF000000 and written as
        // "rr".
        for (size_t index = 0; index < count + 1; ++index)
            put(letters[index]);
    }
    appendText(out, "~>\n");
}

// Each line, the shorter last one included, gets the prefix and a line break; empty data writes
// nothing. `bytesALine` must be above zero, or the loop would not advance.
void appendHex(ByteBuffer& out, Bytes data, std::string_view linePrefix, size_t bytesALine)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    for (size_t at = 0; at < data.size(); at += bytesALine) {
        appendText(out, linePrefix);
        for (size_t index = at; index < std::min(data.size(), at + bytesALine); ++index) {
            const auto value = std::to_integer<uint8_t>(data[index]);
            out.push_back(std::byte(digits[value >> 4]));
            out.push_back(std::byte(digits[value & 15]));
        }
        out.push_back(std::byte('\n'));
    }
}

// A view of the raster's own samples, not a copy, so the raster must outlive it.
Bytes samplesOf(const Raster& pixels)
{
    return {reinterpret_cast<const std::byte*>(pixels.samples().data()), pixels.samples().size()};
}

// A one-bit preview for the comments: rows from the top, 1 for white as the image operator reads
// it, each row in lines of at most 255 characters.
void appendPreview(ByteBuffer& out, const Raster& pixels)
{
    const size_t rowBytes = (size_t(pixels.width()) + 7) / 8;
    // 126 bytes are 252 digits, which with the "% " prefix make 254 characters.
    constexpr size_t bytesALine = 126;
    // The header announces the number of lines before they are written, so this must match what
    // appendHex makes of each row: 2000 pixels are 250 bytes, hence 2 lines a row.
    const size_t linesARow = (rowBytes + bytesALine - 1) / bytesALine;
    appendText(out,
        "%%BeginPreview: " + std::to_string(pixels.width()) + " " + std::to_string(pixels.height())
            + " 1 " + std::to_string(linesARow * size_t(pixels.height())) + "\n");
    ByteBuffer row(rowBytes);
    for (int y = 0; y < pixels.height(); ++y) {
        // The buffer serves every row and the loop below only sets bits, so the last row's bits
        // must go first.
        std::fill(row.begin(), row.end(), std::byte{0});
        for (int x = 0; x < pixels.width(); ++x) {
            const Rgba colour = pixels.pixel(x, y);
            // The weights add up to 1000, which keeps the result within 0 to 255: pure green gives
            // 149 and turns white, pure red gives 76 and stays black.
            const int light = (colour.red * 299 + colour.green * 587 + colour.blue * 114) / 1000;
            if (light >= 128)
                row[size_t(x) / 8] |= std::byte(0x80 >> (x % 8));
        }
        appendHex(out, asBytes(row), "% ", bytesALine);
    }
    appendText(out, "%%EndPreview\n");
}

// Lowest byte first whatever the machine's own order: 30 becomes 1E 00 00 00.
void appendWord(ByteBuffer& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::byte((value >> shift) & 0xFF));
}

// The binary wrapper: a 30-byte header that says where the PostScript and the TIFF lie.
ByteBuffer withTiffPreview(const ByteBuffer& postscript, const ByteBuffer& tiff)
{
    ByteBuffer out;
    for (int value : {0xC5, 0xD0, 0xD3, 0xC6})
        out.push_back(std::byte(value));
    // The header is 4 marker bytes, six words of 4 bytes and 2 closing bytes, so the PostScript
    // starts at 30. With 1000 bytes of it, the TIFF starts at 1030.
    appendWord(out, 30);
    appendWord(out, uint32_t(postscript.size()));
    appendWord(out, 0); // no Windows metafile
    appendWord(out, 0);
    appendWord(out, uint32_t(30 + postscript.size()));
    appendWord(out, uint32_t(tiff.size()));
    out.push_back(std::byte(0xFF)); // no checksum
    out.push_back(std::byte(0xFF));
    append(out, asBytes(postscript));
    append(out, asBytes(tiff));
    return out;
}

// The interchange and TIFF preview kinds differ from plain level 1 only around the page, so they
// share its level.
int levelOf(EpsKind kind)
{
    return kind == EpsKind::Level2 ? 2 : kind == EpsKind::Level3 ? 3 : 1;
}

// The image operator of level 2 and 3 with its decoding filters, and the coded pixels.
void appendFilteredImage(ByteBuffer& out, const EpsPicture& picture, EpsCompression compression)
{
    const std::string width = std::to_string(picture.pixels.width());
    const std::string height = std::to_string(picture.pixels.height());
    const bool fax = compression == EpsCompression::Fax;
    // Filters are listed in the order the reader applies them. The base-85 text is the outermost
    // layer, so its decoder comes first and the pixel decoder takes its output.
    std::string filters = "/ASCII85Decode filter";
    ByteBuffer coded;
    switch (compression) {
    case EpsCompression::None:
        coded.assign(samplesOf(picture.pixels).begin(), samplesOf(picture.pixels).end());
        break;
    case EpsCompression::Lzw:
        filters += " /LZWDecode filter";
        coded = pdf::lzwEncode(samplesOf(picture.pixels));
        break;
    case EpsCompression::RunLength:
        filters += " /RunLengthDecode filter";
        coded = pdf::runLengthEncode(samplesOf(picture.pixels));
        break;
    case EpsCompression::Jpeg:
        filters += " /DCTDecode filter";
        coded = picture.jpeg;
        break;
    case EpsCompression::Fax:
        filters
            += " << /K -1 /Columns " + width + " /Rows " + height + " >> /CCITTFaxDecode filter";
        coded = picture.fax;
        break;
    }
    // The dictionary form of the image operator takes its colour space from the graphics state, so
    // this must come before it.
    appendText(out, fax ? "/DeviceGray setcolorspace\n" : "/DeviceRGB setcolorspace\n");
    // The matrix maps the unit square to pixels with the first row at the top: for 40 by 20
    // pixels, the point (0, 1) falls on pixel (0, 0) and (1, 0) on (40, 20).
    appendText(out,
        "<< /ImageType 1 /Width " + width + " /Height " + height + " /BitsPerComponent "
            + (fax ? "1 /Decode [0 1]" : "8 /Decode [0 1 0 1 0 1]") + "\n   /ImageMatrix [" + width
            + " 0 0 -" + height + " 0 " + height + "]\n   /DataSource currentfile " + filters
            + " >> image\n");
    // The data source is the file being read, so the pixels must follow the operator directly.
    appendAscii85(out, asBytes(coded));
}

struct PaperSize
{
    std::string exact; // "%.4f %.4f" points
    std::string whole; // the whole points that hold it
};

// The picture's size on paper in points, and the whole points that hold it (resolutions stored
// per metre come back a little off).
PaperSize paperSizeOf(const EpsPicture& picture)
{
    // A resolution of zero or less counts as 72, a point a pixel.
    const double scale = 72.0 / (picture.dotsPerInch > 0 ? picture.dotsPerInch : 72.0);
    const double width = picture.pixels.width() * scale;
    const double height = picture.pixels.height() * scale;
    char exact[64];
    std::snprintf(exact, sizeof exact, "%.4f %.4f", width, height);
    // The 0.01 absorbs rounding: 600 pixels at 299.9994 dots per inch are 144.0003 points, which
    // must give 144 and not 145.
    return {exact,
        std::to_string(int(std::ceil(width - 0.01))) + " "
            + std::to_string(int(std::ceil(height - 0.01)))};
}

Result<void> checkPicture(const EpsPicture& picture, int level, EpsCompression compression)
{
    if (picture.pixels.empty() || picture.pixels.kind() != PixelKind::Rgb8)
        return fail("PostScript pictures are written from 8-bit RGB pixels");
    // Only these two codings are supplied by the caller; the others are made from the pixels. At
    // level 1 the compression is ignored, so nothing can be lacking.
    if ((level > 1 && compression == EpsCompression::Jpeg && picture.jpeg.empty())
        || (level > 1 && compression == EpsCompression::Fax && picture.fax.empty()))
        return fail("the PostScript picture lacks its coded pixels");
    return {};
}

// The picture drawn from the origin at its size on paper.
void appendPicture(
    ByteBuffer& out, const EpsPicture& picture, int level, EpsCompression compression)
{
    const Raster& pixels = picture.pixels;
    const std::string width = std::to_string(pixels.width());
    const std::string height = std::to_string(pixels.height());
    // The image fills the unit square, so scaling by the size in points gives it its size on
    // paper. The closing grestore takes the scale back.
    appendText(out, "gsave\n" + paperSizeOf(picture).exact + " scale\n");
    if (level == 1) {
        // The string holds one row of three samples a pixel, and the operator calls the procedure
        // until it has all rows. "false 3" means one source with the three colours interleaved.
        // readhexstring skips the line breaks, so lines need not end with a row.
        appendText(out,
            "/line " + std::to_string(pixels.width() * 3) + " string def\n" + width + " " + height
                + " 8 [" + width + " 0 0 -" + height + " 0 " + height
                + "]\n{currentfile line readhexstring pop} bind false 3 colorimage\n");
        appendHex(out, samplesOf(pixels), "", 36);
    } else {
        appendFilteredImage(out, picture, compression);
    }
    appendText(out, "grestore\n");
}

} // namespace

EpsKind epsKindOf(int epsType)
{
    switch (epsType) {
    case 18:
        return EpsKind::Level2;
    case 427:
        return EpsKind::Level3;
    case 95:
        return EpsKind::Interchange;
    case 135:
        return EpsKind::TiffPreview;
    default: // 17 and 94
        return EpsKind::Level1;
    }
}

// Unlisted values give run-length coding, not uncompressed pixels.
EpsCompression epsCompressionOf(int compressionType)
{
    switch (compressionType) {
    case 0:
        return EpsCompression::None;
    case 3:
        return EpsCompression::Lzw;
    case 21:
        return EpsCompression::Fax;
    case 43:
        return EpsCompression::Jpeg;
    default:
        return EpsCompression::RunLength;
    }
}

Result<ByteBuffer> writeEps(const EpsPicture& picture, EpsKind kind, EpsCompression compression)
{
    const int level = levelOf(kind);
    if (auto checked = checkPicture(picture, level, compression); !checked)
        return fail(checked.error());
    // Checked here and not in checkPicture, since only this kind of file uses the TIFF.
    if (kind == EpsKind::TiffPreview && picture.tiff.empty())
        return fail("the EPS file lacks its preview");
    const PaperSize size = paperSizeOf(picture);
    ByteBuffer out;
    appendText(out,
        "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Zelmorand\n%%BoundingBox: 0 0 " + size.whole
            + "\n%%HiResBoundingBox: 0 0 " + size.exact
            + "\n%%LanguageLevel: " + std::to_string(level) + "\n%%Pages: 1\n%%EndComments\n");
    // The preview belongs between the header comments and the first page.
    if (kind == EpsKind::Interchange)
        appendPreview(out, picture.pixels);
    appendText(out, "%%Page: 1 1\n");
    appendPicture(out, picture, level, compression);
    appendText(out, "showpage\n%%EOF\n");
    // The wrapper records the length of the PostScript, so it can only be put on once the text is
    // complete.
    if (kind == EpsKind::TiffPreview)
        return withTiffPreview(out, picture.tiff);
    return out;
}

Result<ByteBuffer> writePostScript(std::span<const EpsPicture> pages, EpsCompression compression)
{
    if (pages.empty())
        return fail("a PostScript document needs at least one page");
    // One level holds for the whole document, and level 2 already has each filter used here.
    const int level = compression == EpsCompression::None ? 1 : 2;
    // The document's box must hold every page, so width and height are maximised separately: pages
    // of 200 by 100 and 100 by 300 points give 200 by 300.
    double widest = 0;
    double tallest = 0;
    for (const EpsPicture& page : pages) {
        // All pages are checked before any text is written, so one bad page fails the whole
        // document.
        if (auto checked = checkPicture(page, level, compression); !checked)
            return fail(checked.error());
        const double scale = 72.0 / (page.dotsPerInch > 0 ? page.dotsPerInch : 72.0);
        widest = std::max(widest, page.pixels.width() * scale);
        tallest = std::max(tallest, page.pixels.height() * scale);
    }
    ByteBuffer out;
    appendText(out,
        "%!PS-Adobe-3.0\n%%Creator: Zelmorand\n%%BoundingBox: 0 0 "
            + std::to_string(int(std::ceil(widest - 0.01))) + " "
            + std::to_string(int(std::ceil(tallest - 0.01)))
            + "\n%%LanguageLevel: " + std::to_string(level)
            + "\n%%Pages: " + std::to_string(pages.size()) + "\n%%EndComments\n");
    for (size_t index = 0; index < pages.size(); ++index) {
        const EpsPicture& page = pages[index];
        const PaperSize size = paperSizeOf(page);
        const std::string number = std::to_string(index + 1);
        // Each page is the picture's size; a level 1 reader, which cannot set it, keeps its own.
        appendText(out,
            "%%Page: " + number + " " + number + "\n%%PageBoundingBox: 0 0 " + size.whole
                + "\n%%BeginPageSetup\n/setpagedevice where {pop 1 dict dup /PageSize ["
                + size.exact + "] put setpagedevice} if\n%%EndPageSetup\n");
        // The same drawing as in an EPS file; each page saves and restores its own graphics state,
        // so no scale carries over to the next.
        appendPicture(out, page, level, compression);
        appendText(out, "showpage\n");
    }
    appendText(out, "%%Trailer\n%%EOF\n");
    return out;
}

} // namespace zel::convert
