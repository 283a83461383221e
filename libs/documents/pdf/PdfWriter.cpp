#include "documents/pdf/PdfWriter.h"

#include "base/Text.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace zel::pdf {

namespace {

struct Paper
{
    std::string_view name;
    double width; // points, portrait
    double height;
};

constexpr std::array papers{
    Paper{"A0", 2384, 3370},
    Paper{"A1", 1684, 2384},
    Paper{"A2", 1191, 1684},
    Paper{"A3", 842, 1191},
    Paper{"A4", 595, 842},
    Paper{"A5", 420, 595},
    Paper{"A6", 297, 420},
    Paper{"B4", 729, 1032},
    Paper{"B5", 516, 729},
    Paper{"Letter", 612, 792},
    Paper{"Legal", 612, 1008},
    Paper{"Tabloid", 792, 1224},
    Paper{"Ledger", 1224, 792},
    Paper{"11x17", 792, 1224},
    Paper{"Executive", 540, 720},
    Paper{"Folio", 612, 936},
    Paper{"Quarto", 610, 780},
    Paper{"Statement", 396, 612},
};

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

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

class Document
{
public:
    int reserve()
    {
        offsets_.push_back(0);
        return int(offsets_.size());
    }
    void object(int id, std::string_view body, Bytes stream = {})
    {
        offsets_[size_t(id - 1)] = out_.size();
        text(std::to_string(id) + " 0 obj\n");
        text(body);
        if (!stream.empty() || body.find("/Length") != std::string_view::npos) {
            text("\nstream\n");
            append(out_, stream);
            text("\nendstream");
        }
        text("\nendobj\n");
    }
    ByteBuffer finish(int root)
    {
        const size_t xref = out_.size();
        text("xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n");
        for (size_t offset : offsets_) {
            char line[24];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
            text(line);
        }
        text("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root "
            + std::to_string(root) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
        return std::move(out_);
    }
    void text(std::string_view words) { append(out_, asBytes(words)); }

private:
    ByteBuffer out_;
    std::vector<size_t> offsets_;
};

} // namespace

Result<ByteBuffer> writePdf(const magick::Image& frames, const PdfPage& page)
{
    if (frames.empty())
        return fail("the picture is empty");
    const Paper* paper = nullptr;
    for (const Paper& candidate : papers)
        if (!page.paper.empty() && equalsIgnoringCase(candidate.name, page.paper))
            paper = &candidate;
    if (!page.paper.empty() && !paper)
        return fail("unknown paper size " + page.paper);

    Document pdf;
    pdf.text("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    const int catalog = pdf.reserve();
    const int pages = pdf.reserve();
    std::string kids;
    for (int index = 0; index < frames.frameCount(); ++index) {
        auto frame = frames.frame(index);
        if (!frame)
            return fail(frame.error());
        const int width = frame->width();
        const int height = frame->height();
        ByteBuffer data;
        std::string filter;
        if (page.jpeg) {
            auto jpeg = frame->write({.coder = "JPEG", .quality = page.quality, .depth = 8});
            if (!jpeg)
                return fail(jpeg.error());
            data = std::move(*jpeg);
            filter = "/DCTDecode";
        } else {
            auto pixels = frame->toRaster(PixelKind::Rgb8);
            if (!pixels)
                return fail(pixels.error());
            auto packed = deflate(pixels->samples());
            if (!packed)
                return fail(packed.error());
            data = std::move(*packed);
            filter = "/FlateDecode";
        }
        // The picture's own size at its density, or fitted into the paper.
        const double naturalWidth = width * 72.0 / std::max(page.density, 1);
        const double naturalHeight = height * 72.0 / std::max(page.density, 1);
        double pageWidth = naturalWidth;
        double pageHeight = naturalHeight;
        if (paper) {
            pageWidth = page.landscape ? paper->height : paper->width;
            pageHeight = page.landscape ? paper->width : paper->height;
        }
        const double scale
            = paper ? std::min({1.0, pageWidth / naturalWidth, pageHeight / naturalHeight}) : 1.0;
        const double drawnWidth = naturalWidth * scale;
        const double drawnHeight = naturalHeight * scale;
        const double left = page.centre ? (pageWidth - drawnWidth) / 2 : page.x;
        const double bottom
            = page.centre ? (pageHeight - drawnHeight) / 2 : pageHeight - page.y - drawnHeight;

        const int image = pdf.reserve();
        const int content = pdf.reserve();
        const int pageObject = pdf.reserve();
        pdf.object(image,
            "<< /Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height "
                + std::to_string(height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter "
                + filter + " /Length " + std::to_string(data.size()) + " >>",
            asBytes(data));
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
    pdf.object(pages,
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(frames.frameCount())
            + " >>");
    pdf.object(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
    return pdf.finish(catalog);
}

} // namespace zel::pdf
