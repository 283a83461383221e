/*
 * Converts pictures to EPS and to PostScript through convertSelection and judges the result twice:
 * by strings the written text must hold, and by the pixels Ghostscript draws from it. Each
 * conversion takes the same path: a request with a target row and a source file, then
 * request.options derived from request.settings, then the outcome whose written path the checks
 * read. Sources and results lie in separate scratch folders. Ghostscript, `file` and ImageMagick
 * act as outside judges, so the tests need these programs installed.
 */
#include "convert/Conversion.h"
#include "convert/WriterTable.h"
#include "support/TestSupport.h"

#include "base/ByteReader.h"
#include "base/SafeFile.h"
#include "magick/Image.h"

#include <gtest/gtest.h>

namespace zel::convert {

namespace {

// What Ghostscript draws of an EPS file at one point a pixel.
Raster rendered(const std::filesystem::path& eps, const test::ScratchFolder& folder)
{
    const auto page = folder / "page.png";
    // -dEPSCrop makes the page as large as the bounding box, so at 72 dots per inch the raster's
    // width and height are the box's size in points. Without it the picture would lie on a page of
    // the default size.
    test::judge("gs",
        {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r72", "-sDEVICE=png16m",
            "-sOutputFile=" + page.string(), eps.string()});
    return test::decodeWithMagick(page);
}

} // namespace

// Each kind and compression of the EPS settings reaches the file, and Ghostscript draws the
// picture from it: exactly where the coding is lossless, in black and white for fax coding. Level
// 1 has no decoding filters, so its kinds keep the pixels as text whatever the compression.
TEST(EpsTarget, KindsAndCompressionsReachTheFile)
{
    const test::ScratchFolder folder;
    // Large enough for the LZW table to fill and start again more than once.
    const Raster picture = test::testPicture(200, 150, PixelKind::Rgb8);
    const auto source = folder / "photo.png";
    // PNG loses nothing, so `picture` can stand for the source file in every comparison below.
    ASSERT_TRUE(magick::Image::fromRaster(picture)->writeFile(source, {.coder = "PNG"}));
    struct Case
    {
        int type;
        int compression;
        std::string_view holds; // in the PostScript
        std::string_view level;
        test::DrawnAs pixels;
    };
    // The same compression gives different filters by type: 3 is LZW with type 18 but plain
    // colorimage with 17 and 135, and 43 is DCT with 18 but readhexstring with 94.
    const Case cases[] = {
        {17, 3, "colorimage", "%%LanguageLevel: 1", test::DrawnAs::Exact},
        {94, 43, "readhexstring", "%%LanguageLevel: 1", test::DrawnAs::Exact},
        {18, 0, "/ASCII85Decode filter >>", "%%LanguageLevel: 2", test::DrawnAs::Exact},
        {18, 3, "/LZWDecode filter", "%%LanguageLevel: 2", test::DrawnAs::Exact},
        {427, 4, "/RunLengthDecode filter", "%%LanguageLevel: 3", test::DrawnAs::Exact},
        {18, 43, "/DCTDecode filter", "%%LanguageLevel: 2", test::DrawnAs::Close},
        {427, 21, "/CCITTFaxDecode filter", "%%LanguageLevel: 3", test::DrawnAs::BlackAndWhite},
        {95, 0, "%%BeginPreview: 200 150 1 150", "%%LanguageLevel: 1", test::DrawnAs::Exact},
        {135, 3, "colorimage", "%%LanguageLevel: 1", test::DrawnAs::Exact},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.compression));
        // A fresh folder for each case, so neither the written file nor page.png can be left over
        // from the case before.
        const test::ScratchFolder out;
        ConversionRequest request{.targetRow = targetRowFor(Category::Images, ".eps"),
            .folder = out.path(),
            .files = {source}};
        request.settings.eps.eps_type = c.type;
        request.settings.eps.compression_type = c.compression;
        // The settings must be filled in before this call, which turns them into the options of
        // the request.
        request.options = targetOptionsFrom(request.settings, *imageTarget(request.targetRow));
        DefaultAnswers answers;
        const auto outcomes = convertSelection(request, answers, answers);
        ASSERT_EQ(outcomes.at(0).state, FileState::Converted) << outcomes[0].reason;
        const auto& written = outcomes[0].written.at(0);
        const ByteBuffer file = readFile(written).value();
        // A view into the bytes of `file`, which must outlive it. For type 135 it is narrowed
        // below to the PostScript part, so that the text checks after the branch serve every type.
        std::string_view postscript = asText(asBytes(file));
        if (c.type == 135) {
            // The binary wrapper: where the PostScript and the TIFF preview lie.
            ByteReader header(asBytes(file));
            ASSERT_EQ(header.u32le(), 0xC6D3D0C5u);
            const uint32_t start = header.u32le();
            const uint32_t length = header.u32le();
            // Passes over the position and length of a Windows metafile preview, which come before
            // those of the TIFF.
            header.skip(8);
            const uint32_t tiffStart = header.u32le();
            const uint32_t tiffLength = header.u32le();
            // The preview follows the PostScript without a gap and ends with the file: a start of
            // 32 and a length of 1000 would need a tiffStart of 1032. These two checks stop the
            // test before substr and subspan use offsets that do not fit. The sum is taken as
            // size_t so that it cannot wrap at 32 bits.
            ASSERT_EQ(tiffStart, start + length);
            ASSERT_EQ(size_t(tiffStart) + tiffLength, file.size());
            postscript = postscript.substr(start, length);
            const auto preview = out.write("preview.tif", asBytes(file).subspan(tiffStart));
            EXPECT_EQ(test::decodeWithMagick(preview).toRgba8(), picture.toRgba8());
            // -b leaves the file's name out of the answer, so the match cannot come from the path.
            const std::string said(asText(asBytes(test::judge("file", {"-b", written.string()}))));
            EXPECT_NE(said.find("DOS EPS Binary File"), std::string::npos) << said;
        }
        EXPECT_TRUE(postscript.starts_with("%!PS-Adobe-3.0 EPSF-3.0\n"));
        EXPECT_NE(postscript.find("%%BoundingBox: 0 0 200 150\n"), std::string::npos);
        EXPECT_NE(postscript.find(c.holds), std::string::npos);
        EXPECT_NE(postscript.find(c.level), std::string::npos);
        // Ghostscript gets the whole written file, for type 135 with its binary header and
        // preview, not the narrowed text.
        test::expectDrawnAs(rendered(written, out), picture, c.pixels, source, 8);
    }
}

// A picture of 300 dots per inch keeps its size on paper: 200 by 150 pixels are 48 by 36 points,
// and Ghostscript draws it at that size.
TEST(EpsTarget, APictureKeepsItsSizeOnPaper)
{
    const test::ScratchFolder folder;
    const auto source = folder / "print.png";
    // ImageMagick writes this source because it must carry a density. PNG stores whole dots per
    // metre: 300 per inch becomes 11811, which reads back as 299.9994.
    test::judge(test::convertProgram(),
        {"-size", "200x150", "xc:#336699", "-units", "PixelsPerInch", "-density", "300",
            source.string()});
    const test::ScratchFolder out;
    ConversionRequest request{.targetRow = targetRowFor(Category::Images, ".eps"),
        .folder = out.path(),
        .files = {source}};
    request.options = targetOptionsFrom(request.settings, *imageTarget(request.targetRow));
    DefaultAnswers answers;
    const auto outcomes = convertSelection(request, answers, answers);
    ASSERT_EQ(outcomes.at(0).state, FileState::Converted) << outcomes[0].reason;
    const ByteBuffer file = readFile(outcomes[0].written.at(0)).value();
    // 200 * 72 / 300 = 48 and 150 * 72 / 300 = 36. With the density as PNG keeps it the width is
    // 48.0001, which must not become 49.
    EXPECT_NE(asText(asBytes(file)).find("%%BoundingBox: 0 0 48 36\n"), std::string::npos);
    const Raster drawn = rendered(outcomes[0].written[0], out);
    EXPECT_EQ(drawn.width(), 48);
    EXPECT_EQ(drawn.height(), 36);
    // The source is one flat colour, so shrinking 200 pixels to 48 cannot change the middle pixel.
    EXPECT_EQ(drawn.pixel(24, 18), (Rgba{0x33, 0x66, 0x99, 255}));
}

// The PostScript row writes a document of one page a picture, each page the picture's size, with
// the compression of the EPS settings: Ghostscript draws every page from it, exactly where the
// coding is lossless.
TEST(PostScriptTarget, PagesAndCompressionReachTheFile)
{
    const test::ScratchFolder folder;
    // One picture is wide and the other tall, so swapped pages or a size shared by both would
    // show.
    const Raster first = test::testPicture(120, 90, PixelKind::Rgb8);
    const Raster second = test::testPicture(64, 100, PixelKind::Rgb8);
    const auto a = folder / "a.png";
    const auto b = folder / "b.png";
    ASSERT_TRUE(magick::Image::fromRaster(first)->writeFile(a, {.coder = "PNG"}));
    ASSERT_TRUE(magick::Image::fromRaster(second)->writeFile(b, {.coder = "PNG"}));
    const auto source = folder / "two.tif";
    // Joins both pictures into one TIFF of two pages: a single source file, hence the single
    // written file expected below.
    test::judge(test::convertProgram(), {a.string(), b.string(), source.string()});
    const int row = targetRowFor(Category::Images, ".ps");
    // Makes sure the row leads to the PostScript writer before any case relies on it.
    ASSERT_EQ(writerFor(*imageTarget(row)).writer, WriterKind::PostScript);
    struct Case
    {
        int compression;
        std::string_view holds;
        std::string_view level;
        bool exact;
    };
    // For the cases that are not exact, DCT and fax coding, only the page sizes are compared, not
    // the pixels.
    const Case cases[] = {
        {0, "readhexstring pop} bind false 3 colorimage", "%%LanguageLevel: 1", true},
        {3, "/LZWDecode filter", "%%LanguageLevel: 2", true},
        {7, "/RunLengthDecode filter", "%%LanguageLevel: 2", true},
        {43, "/DCTDecode filter", "%%LanguageLevel: 2", false},
        {21, "/CCITTFaxDecode filter", "%%LanguageLevel: 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compression);
        const test::ScratchFolder out;
        ConversionRequest request{.targetRow = row, .folder = out.path(), .files = {source}};
        request.settings.eps.compression_type = c.compression;
        request.options = targetOptionsFrom(request.settings, *imageTarget(row));
        DefaultAnswers answers;
        const auto outcomes = convertSelection(request, answers, answers);
        ASSERT_EQ(outcomes.at(0).state, FileState::Converted) << outcomes[0].reason;
        ASSERT_EQ(outcomes[0].written.size(), 1u);
        const auto& written = outcomes[0].written[0];
        EXPECT_EQ(written, out / "two.ps");
        const ByteBuffer file = readFile(written).value();
        const std::string_view postscript = asText(asBytes(file));
        EXPECT_TRUE(postscript.starts_with("%!PS-Adobe-3.0\n"));
        EXPECT_EQ(postscript.find("EPSF"), std::string_view::npos);
        EXPECT_NE(postscript.find("%%Pages: 2\n"), std::string_view::npos);
        EXPECT_NE(postscript.find(c.holds), std::string_view::npos);
        EXPECT_NE(postscript.find(c.level), std::string_view::npos);
        const std::string said(asText(asBytes(test::judge("file", {"-b", written.string()}))));
        EXPECT_NE(said.find("PostScript document"), std::string::npos) << said;
        // There is no -dEPSCrop here, so each page's size must come from the document itself.
        // Ghostscript replaces %d with the page number, counting from 1.
        test::judge("gs",
            {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-r72", "-sDEVICE=png16m",
                "-sOutputFile=" + (out / "page%d.png").string(), written.string()});
        // Ghostscript writes a file for each page, so a third file would mean a page too many; a
        // missing second page fails when it is decoded below.
        ASSERT_FALSE(std::filesystem::exists(out / "page3.png"));
        for (const auto& [page, picture] :
            {std::pair{out / "page1.png", &first}, std::pair{out / "page2.png", &second}}) {
            const Raster drawn = test::decodeWithMagick(page);
            ASSERT_EQ(drawn.width(), picture->width());
            ASSERT_EQ(drawn.height(), picture->height());
            if (c.exact) {
                EXPECT_EQ(drawn, picture->toRgba8());
            }
        }
    }
}

} // namespace zel::convert
