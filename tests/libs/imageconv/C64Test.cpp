#include "imageconv/c64/C64.h"
#include "imageconv/Zgraphc.h"
#include "imageconv/c64/C64Writers.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

TEST(C64, KoalaLayoutsFollowTheFileSize)
{
    // Without load address: bitmap at 0; the first pixel pair uses value 3 (colour memory).
    std::string bare(10001, '\0');
    bare[0] = char(0xC0);
    bare[9000] = 5; // colour memory of cell 0: green
    bare[10000] = char(0xF6); // background: only the low four bits count
    const Raster picture = c64::readKoala(asBytes(bare)).value();
    EXPECT_EQ(picture.pixel(0, 0), (Rgba{24, 214, 24, 255}));
    EXPECT_EQ(picture.pixel(1, 0), (Rgba{24, 214, 24, 255}));
    EXPECT_EQ(picture.pixel(2, 0), (Rgba{33, 24, 173, 255}));
    std::string addressed = std::string(2, '\0') + bare;
    ASSERT_EQ(addressed.size(), 10003u);
    EXPECT_EQ(c64::readKoala(asBytes(addressed)).value(), picture);
}

TEST(C64, HiresMonoAndTheirChecks)
{
    std::string hpi(9002, '\0');
    hpi[1] = 0x20;
    hpi[2] = char(0x80);
    hpi[8002] = 0x21; // set bits colour 2, clear bits colour 1
    const Raster coloured = c64::readHpi(asBytes(hpi)).value();
    EXPECT_EQ(coloured.pixel(0, 0), (Rgba{189, 24, 33, 255}));
    EXPECT_EQ(coloured.pixel(1, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_FALSE(c64::readHpi(asBytes(hpi.substr(0, 9001))));
    hpi[0] = 1;
    EXPECT_FALSE(c64::readHpi(asBytes(hpi)));

    const std::string hires = std::string(2, '\0') + "\x80";
    EXPECT_EQ(c64::readHires(asBytes(hires)).value().pixel(0, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(c64::readHiresInverted(asBytes(hires)).value().pixel(0, 0), (Rgba{0, 0, 0, 255}));

    std::string mon(9000, '\0');
    mon[2] = 0x40;
    const Raster mono = c64::readMon(asBytes(mon)).value();
    EXPECT_EQ(mono.pixel(0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(mono.pixel(2, 0), (Rgba{255, 255, 255, 255})); // value 0 in a short file
}

TEST(C64, UnpacksPrintfoxAndAmicaRuns)
{
    // Kind "P": one cell row, one column, no header lines to skip but the two bytes; a count of
    // 0 repeats 256 times.
    std::string packed
        = std::string("P\x01\x01", 3) + std::string(6, '\0') + std::string("\x9B\x00\xFF", 3);
    const Raster cells = c64::readPrintfox(asBytes(packed)).value();
    EXPECT_EQ(cells.width(), 8);
    EXPECT_EQ(cells.pixel(3, 7), (Rgba{0, 0, 0, 255}));
    std::string twoBytes = std::string("B") + std::string("\x9B\x00\x01\xFF", 4);
    const Raster wide = c64::readPrintfox(asBytes(twoBytes)).value();
    EXPECT_EQ(wide.pixel(0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(wide.pixel(0, 8), (Rgba{255, 255, 255, 255})); // 256 bytes fill 32 cells
    EXPECT_FALSE(c64::readPrintfox(asBytes("X")));

    // Amica: 0xC2, count, value; a run cut by the end still gives a picture.
    std::string amica
        = std::string("\x00\x60", 2) + std::string("\xC2\x10\xAA", 3) + std::string("\xC2\x05", 2);
    EXPECT_TRUE(c64::readAmica(asBytes(amica)));
}

TEST(C64, ReadersSurviveShortAndDamagedFiles)
{
    test::ScratchFolder folder;
    for (const auto read : {c64::readHires, c64::readDoodle, c64::readHed, c64::readMon,
             c64::readPmg, c64::readKoala, c64::readAmica, c64::readPrintfox})
        for (const size_t length : {size_t(1), size_t(3), size_t(500), size_t(9001)})
            (void)read(asBytes(std::string(length, '\x9B')));
    const auto koala = folder.write("picture.koa", std::string(10003, '\x11'));
    ASSERT_TRUE(zPBM(koala, folder / "picture.ppm"));
    EXPECT_EQ(test::decodeWithMagick(folder / "picture.ppm").width(), 320);
}

} // namespace zel::imageconv

namespace zel::imageconv {

TEST(C64Writers, KoalaPicturesReadBackInTheirColours)
{
    // Cells of up to four palette colours come back as those colours.
    Raster source = Raster::create(320, 200, PixelKind::Rgb8).value();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            source.setPixel(x, y, x < 80 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255});
    const ByteBuffer koala = c64::writeKoala(source).value();
    ASSERT_EQ(koala.size(), 10003u);
    const Raster back = c64::readKoala(asBytes(koala)).value();
    EXPECT_EQ(back.pixel(0, 0), (Rgba{255, 255, 255, 255})); // colour 1 in the reading palette
    EXPECT_EQ(back.pixel(200, 100), (Rgba{0, 0, 0, 255}));
}

TEST(C64Writers, FourColourPicturesNumberColoursFromTheDarkest)
{
    Raster two = Raster::create(9, 1, PixelKind::Rgb8).value();
    for (int x = 0; x < 9; ++x)
        two.setPixel(x, 0, x % 2 ? Rgba{200, 200, 200, 255} : Rgba{10, 10, 10, 255});
    const ByteBuffer file = c64::writeFourColours(two).value();
    ASSERT_EQ(file.size(), 16u + 4);
    EXPECT_EQ(file[16], std::byte(0b11101110));
    Raster five = test::testPicture(5, 5, PixelKind::Rgb8);
    EXPECT_FALSE(c64::writeFourColours(five));
}

} // namespace zel::imageconv
