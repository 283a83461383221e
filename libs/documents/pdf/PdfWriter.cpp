/*
 * Writes PDF files from picture frames or from UTF-8 text. Both routes fill a Document, which
 * hands out object numbers, notes the byte offset of each object as it is written and ends the
 * file with the cross-reference table. Numbers are reserved ahead of the objects, so a page can
 * name its parent although the parent is written later, once the list of pages is known. Pictures
 * pass through codedPixels, text lines through showLine and deflate. The entry for text tries the
 * script compiler first and falls back to plain lines when that fails.
 */
#include "documents/pdf/PdfWriter.h"

#include "base/SafeFile.h"
#include "base/Text.h"
#include "documents/pdf/PdfScript.h"
#include "documents/pdf/PixelCoding.h"
#include "magick/Operations.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

namespace zel::pdf {

namespace {

// Two fixed decimals, since PDF numbers allow no exponent form.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Packs into a zlib stream, the form that /FlateDecode reads. The buffer starts at the worst-case
// size from compressBound, and compress2 then sets the length to what it really wrote, to which
// the buffer is cut.
Result<ByteBuffer> deflate(std::span<const uint8_t> samples)
{
    uLongf length = compressBound(uLong(samples.size()));
    ByteBuffer packed(length);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &length, samples.data(),
            uLong(samples.size()), 6)
        != Z_OK)
        return fail("the page cannot be compressed");
    packed.resize(length);
    return packed;
}

// The data and its description must agree: writePdf copies the description unchanged into the
// picture's dictionary, and a viewer decodes the stream by it.
struct CodedPixels
{
    ByteBuffer data;
    std::string description; // the colour space, the sample depth and the decoding filter
};

// True when the pictures are written with 16 bits a sample.
bool sixteenBitsFor(const PdfPage& page)
{
    // JPEG is written here with 8 bits a sample and Fax with 1, so a wish for 16 bits is dropped
    // for both. writePdf picks the PDF version from the same answer.
    return page.sixteenBits && page.compression != PdfCompression::Jpeg
        && page.compression != PdfCompression::Fax;
}

// A PDF file's samples of 16 bits put their high byte first.
void toBigEndian(Raster& pixels)
{
    // Swaps in place, so this must run once and before the samples are packed. On a little-endian
    // machine 0x1234 lies as 34 12 and becomes 12 34; an odd last byte would stay as it is.
    std::span<uint8_t> bytes = pixels.samples();
    if constexpr (std::endian::native == std::endian::little)
        for (size_t at = 0; at + 1 < bytes.size(); at += 2)
            std::swap(bytes[at], bytes[at + 1]);
}

// A page's picture in the chosen compression.
Result<CodedPixels> codedPixels(const magick::Image& frame, const PdfPage& page, bool deep)
{
    // Pairs coded bytes with their description; an error in place of the bytes passes through
    // unchanged.
    const auto written = [](Result<ByteBuffer> bytes, std::string description) {
        return std::move(bytes).transform([&](ByteBuffer data) {
            return CodedPixels{std::move(data), std::move(description)};
        });
    };
    constexpr std::string_view rgb = "/ColorSpace /DeviceRGB /BitsPerComponent 8";
    switch (page.compression) {
    case PdfCompression::Jpeg:
        // The whole JPEG file becomes the stream, as /DCTDecode reads its headers too.
        return written(frame.write({.coder = "JPEG", .quality = page.quality, .depth = 8}),
            std::string(rgb) + " /Filter /DCTDecode");
    case PdfCompression::Fax: {
        // The coder wants black and white already: it does not choose them well itself.
        auto bilevel = magick::withOptions(frame, std::vector<std::string>{"-monochrome"});
        if (!bilevel)
            return fail(bilevel.error());
        // /K -1 names Group 4 coding. /Columns has to be given because the filter otherwise
        // assumes 1728 pixels a row.
        return written(bilevel->write({.coder = "GROUP4", .depth = 1}),
            "/ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode /DecodeParms << "
            "/K -1 /Columns "
                + std::to_string(frame.width()) + " /Rows " + std::to_string(frame.height())
                + " >>");
    }
    // The other compressions share the raw RGB samples taken below.
    default:
        break;
    }
    auto pixels = frame.toRaster(deep ? PixelKind::Rgb16 : PixelKind::Rgb8);
    if (!pixels)
        return fail(pixels.error());
    if (deep)
        toBigEndian(*pixels);
    const std::string space
        = deep ? std::string("/ColorSpace /DeviceRGB /BitsPerComponent 16") : std::string(rgb);
    // A view into the raster, not a copy, so it is valid only while `pixels` lives.
    const Bytes samples{
        reinterpret_cast<const std::byte*>(pixels->samples().data()), pixels->samples().size()};
    switch (page.compression) {
    case PdfCompression::Zip:
        return written(deflate(pixels->samples()), space + " /Filter /FlateDecode");
    case PdfCompression::Lzw:
        return CodedPixels{lzwEncode(samples), space + " /Filter /LZWDecode"};
    case PdfCompression::RunLength:
        return CodedPixels{runLengthEncode(samples), space + " /Filter /RunLengthDecode"};
    default:
        return CodedPixels{ByteBuffer(samples.begin(), samples.end()), space};
    }
}

// A PDF file built in memory. Object numbers start at 1, and the offset of object n is kept at
// index n - 1. An object must be reserved before it is written, and finish comes last.
class Document
{
public:
    int reserve()
    {
        // The 0 holds the place until object() fills in the true offset, so each reserved number
        // needs its object before finish.
        offsets_.push_back(0);
        return int(offsets_.size());
    }
    void object(int id, std::string_view body, Bytes stream = {})
    {
        // Taken before the heading is written, because the table must point at the object's number
        // and not at its body.
        offsets_[size_t(id - 1)] = out_.size();
        text(std::to_string(id) + " 0 obj\n");
        text(body);
        // An empty stream still needs its stream and endstream words when the dictionary declares
        // a /Length, so the body is searched for it.
        if (!stream.empty() || body.find("/Length") != std::string_view::npos) {
            text("\nstream\n");
            append(out_, stream);
            text("\nendstream");
        }
        text("\nendobj\n");
    }
    ByteBuffer finish(int root)
    {
        // The table's own position, which startxref repeats at the end so that a reader can find
        // the table from there.
        const size_t xref = out_.size();
        // Entry 0 is the head of the free list and belongs to no object, hence the size of one
        // more than the objects.
        text("xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n");
        for (size_t offset : offsets_) {
            char line[24];
            // A table entry is exactly 20 bytes, line end included, because readers jump to
            // entries by multiplication. The blank before the newline makes up the count.
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
            text(line);
        }
        text("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root "
            + std::to_string(root) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
        // Moves the bytes out, so the Document is spent after this call.
        return std::move(out_);
    }
    void text(std::string_view words) { append(out_, asBytes(words)); }

private:
    ByteBuffer out_;
    std::vector<size_t> offsets_;
};

} // namespace

// The four Chinese names are folio, quarto, letter and tabloid, the millimetres of their texts.
constexpr std::array papers{
    PaperSize{"A0", "A0 2380x3368", 2384, 3370},
    PaperSize{"A1", "A1 1684x2380", 1684, 2384},
    PaperSize{"A2", "A2 1190x1684", 1191, 1684},
    PaperSize{"A3", "A3 297x420", 842, 1191},
    PaperSize{"A4", "A4 210x297", 595, 842},
    PaperSize{"A5", "A5 149x210", 420, 595},
    PaperSize{"B0", "B0 2386x4008", 2835, 4008},
    PaperSize{"B1", "B1 2004x2836", 2004, 2835},
    PaperSize{"B2", "B2 1418x2004", 1417, 2004},
    PaperSize{"B3", "B3 1002x1418", 1001, 1417},
    PaperSize{"B4", "B4 709x1002", 709, 1001},
    PaperSize{"B5", "B5 501x709", 499, 709},
    PaperSize{"executive", "executive 540x720", 540, 720},
    PaperSize{"对开本", "对开本 216x330", 612, 936},
    PaperSize{"四开本", "四开本 215x275", 610, 780},
    PaperSize{"信纸", "信纸 216x279", 612, 792},
    PaperSize{"小报", "小报 279x432", 792, 1224},
    PaperSize{"11x17", "11x17 792x1224", 792, 1224},
    PaperSize{"halfletter", "HalfLetter 396x612", 396, 612},
    PaperSize{"usletter", "US Letter 177x230", 612, 792},
    PaperSize{"A6", "", 297, 420},
    PaperSize{"Letter", "", 612, 792},
    PaperSize{"Legal", "", 612, 1008},
    PaperSize{"Tabloid", "", 792, 1224},
    PaperSize{"Ledger", "", 1224, 792},
    PaperSize{"Folio", "", 612, 936},
    PaperSize{"Quarto", "", 610, 780},
    PaperSize{"Statement", "", 396, 612},
};

std::span<const PaperSize> paperSizes()
{
    return papers;
}

const PaperSize* paperSizeNamed(std::string_view name)
{
    // The first match wins and case is ignored, so "a4" finds A4. An empty name finds nothing,
    // which writePdf takes as a page without a set paper.
    for (const PaperSize& paper : papers)
        if (!name.empty() && equalsIgnoringCase(paper.name, name))
            return &paper;
    return nullptr;
}

PdfCompression pdfCompressionOf(int compression)
{
    switch (compression) {
    case 1:
        return PdfCompression::Zip;
    case 3:
        return PdfCompression::Lzw;
    case 4:
        return PdfCompression::RunLength;
    case 21:
        return PdfCompression::Fax;
    case 43:
        return PdfCompression::Jpeg;
    default:
        // Unlisted numbers give plain samples rather than an error.
        return PdfCompression::None;
    }
}

// Writes one page for each frame, with three objects apiece: the picture, the drawing commands and
// the page. The first frame gets the numbers 3, 4 and 5, after the catalog and the page tree. A
// frame that cannot be read or coded fails the whole document.
Result<ByteBuffer> writePdf(const magick::Image& frames, const PdfPage& page)
{
    if (frames.empty())
        return fail("the picture is empty");
    const PaperSize* paper = paperSizeNamed(page.paper);
    // An empty paper name is allowed and sizes each page by its picture; a name that is not in the
    // table is an error.
    if (!page.paper.empty() && !paper)
        return fail("unknown paper size " + page.paper);

    Document pdf;
    // Samples of 16 bits came with PDF 1.5.
    const bool deep = sixteenBitsFor(page);
    // The second line is a comment of bytes above 127, which tells programs that move the file to
    // treat it as binary.
    pdf.text(deep ? "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n" : "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    const int catalog = pdf.reserve();
    const int pages = pdf.reserve();
    std::string kids;
    for (int index = 0; index < frames.frameCount(); ++index) {
        auto frame = frames.frame(index);
        if (!frame)
            return fail(frame.error());
        const int width = frame->width();
        const int height = frame->height();
        auto coded = codedPixels(*frame, page, deep);
        if (!coded)
            return fail(coded.error());
        // The picture's own size at its density, or fitted into the paper.
        const double naturalWidth = width * 72.0 / std::max(page.density, 1);
        const double naturalHeight = height * 72.0 / std::max(page.density, 1);
        double pageWidth = naturalWidth;
        double pageHeight = naturalHeight;
        if (paper) {
            // The table gives sizes upright, apart from Ledger; landscape swaps the two sides.
            pageWidth = page.landscape ? paper->height : paper->width;
            pageHeight = page.landscape ? paper->width : paper->height;
        }
        // The limit of 1.0 means a picture is shrunk to the paper but not enlarged. A picture of
        // 2000 by 1000 pixels at density 100 is 1440 by 720 points; on A4 the scale is 595 / 1440,
        // about 0.41, and it is drawn 595 by 297.5.
        const double scale
            = paper ? std::min({1.0, pageWidth / naturalWidth, pageHeight / naturalHeight}) : 1.0;
        const double drawnWidth = naturalWidth * scale;
        const double drawnHeight = naturalHeight * scale;
        // PDF measures up from the bottom edge while page.y counts down from the top. With a drawn
        // height of 297.5 on a page 842 high, centring gives a bottom of 272.25, and a y of 20
        // gives 524.5.
        const double left = page.centre ? (pageWidth - drawnWidth) / 2 : page.x;
        const double bottom
            = page.centre ? (pageHeight - drawnHeight) / 2 : pageHeight - page.y - drawnHeight;

        const int image = pdf.reserve();
        const int content = pdf.reserve();
        const int pageObject = pdf.reserve();
        pdf.object(image,
            "<< /Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height "
                + std::to_string(height) + " " + coded->description + " /Length "
                + std::to_string(coded->data.size()) + " >>",
            asBytes(coded->data));
        // A PDF picture fills a square of one unit, so the matrix both scales it to its drawn size
        // and moves its lower left corner into place.
        const std::string drawing = "q " + number(drawnWidth) + " 0 0 " + number(drawnHeight) + " "
            + number(left) + " " + number(bottom) + " cm /Picture Do Q";
        pdf.object(
            content, "<< /Length " + std::to_string(drawing.size()) + " >>", asBytes(drawing));
        pdf.object(pageObject,
            "<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /MediaBox [0 0 "
                + number(pageWidth) + " " + number(pageHeight)
                + "] /Resources << /XObject << /Picture " + std::to_string(image)
                + " 0 R >> >> /Contents " + std::to_string(content) + " 0 R >>");
        kids += std::to_string(pageObject) + " 0 R ";
    }
    // Written after the loop because only now is the list of pages complete; its number was
    // already used by each page as /Parent.
    pdf.object(pages,
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(frames.frameCount())
            + " >>");
    pdf.object(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
    return pdf.finish(catalog);
}

namespace {

// Decodes one UTF-8 character; a broken sequence gives U+FFFD and moves one byte.
char32_t nextCharacter(std::string_view text, size_t& at)
{
    // The caller must keep `at` inside the text, as the first byte is read without a check.
    const auto lead = uint8_t(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // The top bits of the lead byte tell how many bytes follow; -1 marks a stray continuation byte
    // or an invalid lead.
    const int extra = (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0 || at + size_t(extra) >= text.size()) {
        ++at;
        return U'\uFFFD';
    }
    // Keeps the value bits of the lead, then adds six from each further byte. E4 B8 AD gives 4,
    // then 0x138, then 0x4E2D.
    char32_t value = lead & (0x3f >> extra);
    for (int index = 1; index <= extra; ++index) {
        const auto next = uint8_t(text[at + size_t(index)]);
        if ((next & 0xc0) != 0x80) {
            ++at;
            return U'\uFFFD';
        }
        value = (value << 6) | (next & 0x3f);
    }
    at += size_t(extra) + 1;
    return value;
}

// Four digits for one UTF-16 unit, the code width that the Chinese font's encoding expects.
void appendHex16(std::string& out, unsigned unit)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", unit & 0xffff);
    out += digits;
}

// One line as text-showing operators: ASCII runs in Courier, the rest in the Chinese font.
std::string showLine(std::string_view line)
{
    std::string out;
    // Holds escaped ASCII or, when `wide` is set, hexadecimal digits. The two need different fonts
    // and string brackets, so the run must be flushed before `wide` changes.
    std::string run;
    bool wide = false;
    auto flush = [&] {
        if (run.empty())
            return;
        out += wide ? "/F2 12 Tf <" + run + "> Tj " : "/F1 12 Tf (" + run + ") Tj ";
        run.clear();
    };
    int column = 0;
    for (size_t at = 0; at < line.size(); ++column) {
        char32_t c = nextCharacter(line, at);
        if (c == U'\t') {
            // On to the next stop of eight columns.
            if (wide) {
                flush();
                wide = false;
            }
            // Stops one column short, because the tab itself is then added as a blank. At column 3
            // the loop adds four blanks, the tab becomes the fifth, and the next character stands
            // at column 8.
            for (; column % 8 != 7; ++column)
                run += ' ';
            c = U' ';
        }
        const bool isWide = c >= 0x80;
        if (isWide != wide) {
            flush();
            wide = isWide;
        }
        if (!wide) {
            // Other control characters print as blanks.
            if (c < 0x20)
                c = U' ';
            // These three would end or alter a literal string, so they get a backslash.
            if (c == U'(' || c == U')' || c == U'\\')
                run += '\\';
            run += char(c);
        } else if (c > 0xffff) {
            // Letters above FFFF take a surrogate pair: U+1F600 leaves 0xF600, which gives D83D
            // and DE00.
            const unsigned v = unsigned(c) - 0x10000;
            appendHex16(run, 0xd800 + (v >> 10));
            appendHex16(run, 0xdc00 + (v & 0x3ff));
        } else {
            appendHex16(run, unsigned(c));
        }
    }
    flush();
    return out;
}

} // namespace

// Prints plain text at 12 points on pages of 66 lines. Lines are not wrapped, so a long one runs
// past the right edge.
Result<ByteBuffer> textToPdf(std::string_view utf8, int pageType)
{
    double width = 595, height = 842;
    if (pageType == 0) {
        width = 842;
        height = 1190;
    } else if (pageType == 2) {
        width = 612;
        height = 792;
    }
    // The UTF-8 byte order mark would otherwise be printed as a letter.
    if (utf8.starts_with("\xef\xbb\xbf"))
        utf8.remove_prefix(3);
    std::vector<std::string_view> lines;
    // CR, LF and CR LF each end one line. A line end at the very end of the text adds no empty
    // line after it: "a\n" is one line.
    for (size_t start = 0; start <= utf8.size();) {
        size_t end = utf8.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            if (start < utf8.size())
                lines.push_back(utf8.substr(start));
            break;
        }
        lines.push_back(utf8.substr(start, end - start));
        start = end + (utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n' ? 2 : 1);
    }
    constexpr size_t linesPerPage = 66;
    // Rounds up, so 67 lines take two pages; an empty text still gets one blank page.
    const size_t pageCount = std::max<size_t>(1, (lines.size() + linesPerPage - 1) / linesPerPage);

    // The header of the script compiler's texts: the text route writes both kinds of file, and
    // a text that is no script is the same document to whoever reads it.
    Document pdf;
    pdf.text("%PDF-1.2\n%\x88\x89\x8a\n\t%created by Zelmorand\n");
    // The fonts are reserved and written once, and all the pages refer to them by number.
    const int catalog = pdf.reserve();
    const int pages = pdf.reserve();
    const int courier = pdf.reserve();
    const int song = pdf.reserve();
    const int songCid = pdf.reserve();
    const int songDescriptor = pdf.reserve();
    pdf.object(
        courier, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    // The encoding reads UTF-16 codes, which is why showLine writes surrogate pairs. The three
    // objects form a chain from font to descendant to descriptor, and no font file is embedded, so
    // the viewer has to supply the letters.
    pdf.object(song,
        "<< /Type /Font /Subtype /Type0 /BaseFont /STSong-Light /Encoding /UniGB-UTF16-H "
        "/DescendantFonts ["
            + std::to_string(songCid) + " 0 R] >>");
    pdf.object(songCid,
        "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /STSong-Light /CIDSystemInfo << "
        "/Registry (Adobe) /Ordering (GB1) /Supplement 4 >> /FontDescriptor "
            + std::to_string(songDescriptor) + " 0 R /DW 1000 >>");
    pdf.object(songDescriptor,
        "<< /Type /FontDescriptor /FontName /STSong-Light /Flags 6 /FontBBox [-25 -254 1000 880] "
        "/ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 880 /StemV 93 >>");
    std::string kids;
    for (size_t page = 0; page < pageCount; ++page) {
        // The first baseline lies 31 points below the top edge and 25 from the left; TL sets the
        // 12 points that each T* moves down.
        std::string drawing = "BT 12 TL 25 " + number(height - 31) + " Td\n";
        // The last page stops at the end of the lines.
        for (size_t index = page * linesPerPage;
             index < std::min(lines.size(), (page + 1) * linesPerPage); ++index)
            drawing += showLine(lines[index]) + "T*\n";
        drawing += "ET";
        auto packed = deflate({reinterpret_cast<const uint8_t*>(drawing.data()), drawing.size()});
        if (!packed)
            return fail(packed.error());
        const int content = pdf.reserve();
        const int pageObject = pdf.reserve();
        pdf.object(content,
            "<< /Length " + std::to_string(packed->size()) + " /Filter /FlateDecode >>",
            asBytes(*packed));
        pdf.object(pageObject,
            "<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /MediaBox [0 0 "
                + number(width) + " " + number(height) + "] /Resources << /Font << /F1 "
                + std::to_string(courier) + " 0 R /F2 " + std::to_string(song)
                + " 0 R >> >> /Contents " + std::to_string(content) + " 0 R >>");
        kids += std::to_string(pageObject) + " 0 R ";
    }
    pdf.object(
        pages, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageCount) + " >>");
    pdf.object(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
    return pdf.finish(catalog);
}

Result<ByteBuffer> scriptOrTextToPdf(
    std::string_view text, const std::filesystem::path& folder, int pageType)
{
    // The page sizes chosen here match those of textToPdf, so a text keeps its page whichever
    // route prints it. Types other than 0 and 2 keep the default of 595 by 842.
    ScriptOptions options;
    options.folder = folder;
    if (pageType == 0) {
        options.pageWidth = 842;
        options.pageHeight = 1190;
    } else if (pageType == 2) {
        options.pageWidth = 612;
        options.pageHeight = 792;
    }
    // Removed before compiling, so that the mark does not reach the compiler as text.
    if (text.starts_with("\xef\xbb\xbf"))
        text.remove_prefix(3);
    // Any fault of the script leads to the plain route, which prints the source as it stands, and
    // the fault's message is dropped.
    if (auto compiled = compileScript(text, options))
        return compiled;
    return textToPdf(text, pageType);
}

int txtToPDF(const std::string& textPath, const std::string& targetFolder, int pageType)
{
    auto text = readFile(textPath, 256 << 20);
    if (!text)
        return 0;
    // Made absolute so that a bare file name still has a parent folder to hand on as the script's
    // folder.
    const std::filesystem::path source = std::filesystem::absolute(textPath);
    auto pdf = scriptOrTextToPdf(asText(asBytes(*text)), source.parent_path(), pageType);
    if (!pdf)
        return 0;
    // Only the last extension is replaced: "notes.old.txt" becomes "notes.old.pdf" in the target
    // folder.
    const auto target = std::filesystem::path(targetFolder) / (source.stem().string() + ".pdf");
    return writeFileAtomically(target, asBytes(*pdf)) ? 1 : 0;
}

} // namespace zel::pdf
