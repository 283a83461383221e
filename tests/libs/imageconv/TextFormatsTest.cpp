/*
 * Checks the text and number formats against output worked out by hand: height fields, text
 * bitmaps, float maps, SFI and MIF. Most cases call the converters directly on strings built here;
 * the last goes through files and the dispatcher, which must give the same bytes as the direct
 * call.
 */
#include "imageconv/text/TextFormats.h"
#include "imageconv/Zgraphc.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zel::imageconv {

namespace {

// Writes the side low byte first, then the floats as they lie in memory. The number of heights is
// not checked against the side, which lets a test build a field that is too short.
std::string heightField(uint32_t side, const std::vector<float>& heights)
{
    std::string file;
    for (int shift = 0; shift < 32; shift += 8)
        file += char(side >> shift & 0xFF);
    for (const float height : heights) {
        char bytes[4];
        std::memcpy(bytes, &height, 4);
        file.append(bytes, 4);
    }
    return file;
}

// Takes the value without looking for an error, so it suits only conversions that are expected to
// succeed.
std::string written(const Result<ByteBuffer>& bytes)
{
    return std::string(asText(asBytes(bytes.value())));
}

} // namespace

TEST(HeightField, TurnsRowsOverAndMapsOneTo255)
{
    const std::string file = heightField(2, {1.0f, 0.5f, -3.0f, 0.0f});
    // The second input row comes out first. -3 is cut to 0, and 0.5 gives 127.5, written as 127.
    EXPECT_EQ(written(text::heightFieldToPgm(asBytes(file))), "P2\n2 2\n255\n0 0\n255 127\n");
    // A flat field of zeros still gives a valid PGM.
    EXPECT_EQ(written(text::heightFieldToPgm(asBytes(heightField(1, {0.0f})))), "P2\n1 1\n1\n0\n");
    // A side of 3 needs nine heights, and only one is there.
    EXPECT_FALSE(text::heightFieldToPgm(asBytes(heightField(3, {1.0f}))));
    // PGM to height field: a 3 x 2 picture fills a 3 x 3 square, the last row -1000.
    Raster grey = Raster::create(3, 2, PixelKind::Gray8).value();
    grey.row(0)[0] = 255;
    const ByteBuffer field = text::writeHeightField(grey).value();
    ASSERT_EQ(field.size(), 4u + 9 * 4);
    float last;
    // Height 8, the last of nine, lies in the row the picture does not reach.
    std::memcpy(&last, field.data() + 4 + 8 * 4, 4);
    EXPECT_EQ(last, -1000.0f);
    const Raster back = text::readHeightField(asBytes(field)).value();
    // The writer keeps the row order and the reader reverses it, so the white pixel of row 0 lands
    // in row 2.
    EXPECT_EQ(back.pixel(0, 2).green, 255); // turned over
}

TEST(TextBitmap, ReadsAndWritesRows)
{
    const Raster picture = text::readTextBitmap(asBytes("-#-\n# #\n")).value();
    EXPECT_EQ(std::vector<uint8_t>(picture.row(0).begin(), picture.row(0).end()),
        (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_EQ(std::vector<uint8_t>(picture.row(1).begin(), picture.row(1).end()),
        (std::vector<uint8_t>{1, 0, 1}));
    // A space reads as 0 just like '-', but is written back as '-'.
    EXPECT_EQ(written(text::writeTextBitmap(picture)), "-#-\n#-#\n");
    EXPECT_FALSE(text::readTextBitmap(asBytes("--\n---\n")));
    EXPECT_FALSE(text::readTextBitmap(asBytes(std::string(164, '-'))));
}

TEST(FloatMap, SpansTheValuesAndSurvivesAFlatMap)
{
    const std::string file = "Pf 1 2 # comment\n 0 1 2\n 2 2 2\n";
    // The values span 0 to 2, so 1 gives 127.5, here rounded up to 128. The file's last row is
    // printed first.
    EXPECT_EQ(
        written(text::floatMapToPpm(asBytes(file))), "P3\n1 2\n255\n255 255 255\n0 128 255\n");
    // Equal values leave a span of zero, which must not be divided by; they all become 0.
    EXPECT_EQ(written(text::floatMapToPpm(asBytes("Pf 1 1 3 3 3"))), "P3\n1 1\n255\n0 0 0\n");
    EXPECT_FALSE(text::floatMapToPpm(asBytes("Pf 2 2 1 2 3")));
    EXPECT_FALSE(text::floatMapToPpm(asBytes("PF 1 1 1 2 3")));
}

TEST(SfiAndMif, WriteTheWorkedExamples)
{
    Raster pair = Raster::create(2, 1, PixelKind::Rgb8).value();
    pair.setPixel(0, 0, {0, 1, 2, 255});
    pair.setPixel(1, 0, {1, 0, 0, 255});
    // Each pixel is one number, red * 65536 + green * 256 + blue: (0, 1, 2) gives 258 and (1, 0,
    // 0) gives 0x10000.
    EXPECT_EQ(written(text::writeSfi(pair)), "\t258 0x10000 \n}\n");

    Raster bitmap = Raster::create(4, 4, PixelKind::Bit).value();
    bitmap.row(1)[2] = 1;
    bitmap.row(2)[1] = 1;
    // Each black pixel is a rectangle of one point placed by column, then row. Only the first one
    // states pen, fill and line width.
    EXPECT_EQ(written(text::writeMif(bitmap)),
        "<MIFFile 3.00>\n#%%BoundingBox: 1 2 2 3\n#%%BeginPreview: 2 2 1 2\n#% \n<Rectangle <Pen "
        "15> "
        "<Fill 0> <PenWidth  0.5 pt> <Separation 0> <BRect  2 pt 1 pt 1.0 pt 1.0 pt> >\n#% "
        "\n<Rectangle "
        "<BRect  1 pt 2 pt 1.0 pt 1.0 pt> >\n");
    // With no black pixel there is nothing to draw or to put a box around, so the writer fails.
    EXPECT_FALSE(text::writeMif(Raster::create(4, 4, PixelKind::Bit).value()));
}

TEST(TextFormats, ConvertThroughTheDispatcher)
{
    test::ScratchFolder folder;
    const auto field = folder.write("land.hf", heightField(2, {1.0f, 0.5f, 0.25f, 0.0f}));
    ASSERT_TRUE(zPBM(field, folder / "land.pgm"));
    EXPECT_EQ(readFile(folder / "land.pgm").value(),
        text::heightFieldToPgm(asBytes(readFile(field).value())).value());
    const auto bitmap
        = folder.write("in.pbm", asBytes(pnm::write(test::testPicture(9, 4, PixelKind::Bit))));
    ASSERT_TRUE(zPBM(bitmap, folder / "out.pbitmm"));
    // An empty file lacks even the four bytes of the side.
    const auto empty = folder.write("empty.hf", std::string());
    EXPECT_FALSE(zPBM(empty, folder / "empty.pgm"));
}

} // namespace zel::imageconv
