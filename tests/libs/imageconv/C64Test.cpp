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

    // Amica: 0xC2, count, value. Runs that unpack to a whole picture give one; a file whose runs
    // end before it does is cut off.
    std::string amica = std::string("\x00\x60", 2);
    for (int run = 0; run < 40; ++run)
        amica += std::string("\xC2\xFA\xAA", 3); // 40 runs of 250 bytes: 10,000 bytes
    amica += std::string("\x01\x02", 2);
    EXPECT_TRUE(c64::readAmica(asBytes(amica)));
    EXPECT_FALSE(c64::readAmica(asBytes(amica).first(60)));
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

namespace zel::imageconv {

TEST(C64Fli, DrawsFliAfliBfliAndKoalaTypeFiles)
{
    // FLI with a line table: row 0's background from table byte 6; leftmost pixels colour 15 or 9.
    std::string fli = std::string("\x00\x3B", 2) + std::string(256 + 1024 + 8192 + 8000, '\0');
    fli[2 + 6] = 2; // background of row 0: red
    const Raster withTable = c64::readFli(asBytes(fli)).value();
    EXPECT_EQ(withTable.width(), 160);
    EXPECT_EQ(withTable.pixel(20, 0), (Rgba{240, 0, 0, 255}));
    fli[1] = 0x3C;
    EXPECT_EQ(c64::readFli(asBytes(fli.substr(0, 2 + 1024 + 8192 + 8000))).value().pixel(20, 0),
        (Rgba{0, 0, 0, 255}));

    std::string afli = std::string("\x00\x40", 2) + std::string(8192 + 8000, '\0');
    const Raster hires = c64::readFli(asBytes(afli)).value();
    EXPECT_EQ(hires.width(), 320);
    EXPECT_EQ(hires.pixel(0, 0), (Rgba{176, 176, 176, 255}));
    EXPECT_FALSE(c64::readFli(asBytes(afli.substr(0, 5000))));

    std::string bfli = std::string("\xFF\x3B"
                                   "b",
                           3)
        + std::string(40000, '\0');
    EXPECT_EQ(c64::readFli(asBytes(bfli)).value().height(), 400);
    EXPECT_FALSE(c64::readFli(asBytes(std::string("\xFF\x3B"
                                                  "x",
        3))));

    std::string koala(10003, '\0');
    koala[10002] = 5;
    EXPECT_EQ(c64::readFli(asBytes(koala)).value().pixel(0, 0), (Rgba{0, 240, 0, 255}));
    // Without its background byte the file is a plain Koala picture on background 0.
    koala[2] = '\x6C'; // pixels 1, 2, 3, 0
    koala[8002] = '\x52';
    koala[9002] = '\x07';
    koala[10002] = 0;
    const auto shortKoala = c64::readFli(asBytes(koala.substr(0, 10002)));
    ASSERT_TRUE(shortKoala) << shortKoala.message();
    const Raster doubled = c64::readKoala(asBytes(koala)).value();
    ASSERT_EQ(shortKoala->width(), 160);
    for (int x = 0; x < 160; ++x)
        EXPECT_EQ(shortKoala->pixel(x, 0), doubled.pixel(2 * x, 0)) << x;
    EXPECT_NE(shortKoala->pixel(0, 0), shortKoala->pixel(1, 0));
    EXPECT_FALSE(c64::readFli(asBytes(koala.substr(0, 9000))));
}

TEST(C64Fli, RearrangedFilesDrawTheirKoalaData)
{
    // A CDU file is 273 bytes of viewer code before Koala-type data.
    std::string koala(10003, '\0');
    koala[10002] = 7;
    const Raster expected = c64::readFli(asBytes(koala)).value();
    EXPECT_EQ(c64::readCdu(asBytes(std::string(273, 'x') + koala)).value(), expected);
    for (const auto read : {c64::readDrz, c64::readSar, c64::readA64, c64::readP64})
        for (const size_t length : {size_t(10), size_t(2100), size_t(9000), size_t(12000)})
            (void)read(asBytes(std::string(length, '\x01')));
}

} // namespace zel::imageconv

namespace zel::imageconv {

TEST(C64Blends, FflAndIflMixTheirTwoPictures)
{
    std::string ffl = std::string("\x00\x40", 2) + std::string(256 + 1024 + 8192 * 3 + 256, '\0');
    ffl[2 + 256 + 1024 + 8192] = 0x40; // bitmap: first pixel value 1
    ffl[2 + 256 + 1024] = 0x00; // screen X colour 0 for value 1
    ffl[2 + 256 + 1024 + 8192 * 2] = 0x10; // screen Y colour 1
    const Raster blended = c64::readFfl(asBytes(ffl)).value();
    EXPECT_EQ(blended.pixel(0, 0), (Rgba{120, 120, 120, 255}));
    EXPECT_FALSE(c64::readFfl(asBytes(ffl.substr(0, 100))));

    std::string ifl = std::string("\x00\x40", 2) + std::string(8192 * 4 + 1024, '\0');
    ifl[2 + 8192] = char(0xC0); // bitmap 1: first pixel value 3, colour memory
    ifl[2 + 8192 * 2] = 1; // colour memory of cell 0: white (240)
    const Raster interlaced = c64::readIfl(asBytes(ifl)).value();
    EXPECT_EQ(interlaced.width(), 321);
    EXPECT_EQ(interlaced.pixel(0, 0), (Rgba{120, 120, 120, 255})); // half the brightness of A
}

} // namespace zel::imageconv
