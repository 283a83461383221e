#include "imageconv/japanese/Mag.h"
#include "base/SafeFile.h"
#include "imageconv/Zgraphc.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

namespace {

void put16(std::string& out, int value)
{
    out += char(value & 0xFF);
    out += char(value >> 8 & 0xFF);
}

void put32(std::string& out, uint32_t value)
{
    put16(out, int(value & 0xFFFF));
    put16(out, int(value >> 16));
}

// An 8 x 2 picture of 16 colours: the first row stored, the second copied from the row above.
std::string magFile()
{
    std::string file = "MAKI02  ZEL user\x01name\x1A";
    std::string header(4, '\0');
    header[3] = 0;
    put16(header, 0);
    put16(header, 0);
    put16(header, 7);
    put16(header, 1);
    const uint32_t palette = 32 + 48;
    put32(header, palette); // flag A
    put32(header, palette + 1); // flag B
    put32(header, 1);
    put32(header, palette + 2); // pixels
    put32(header, 4);
    std::string colours;
    for (int index = 0; index < 16; ++index)
        colours += std::string{char(index * 2), char(index * 16), char(index)}; // green, red, blue
    return file + header + colours + std::string("\x40", 1) + std::string("\x44", 1)
        + std::string("\x12\x34\x56\x78", 4);
}

} // namespace

TEST(Mag, DecodesStoredAndCopiedUnits)
{
    auto pnm = mag::readToPnm(asBytes(magFile()));
    ASSERT_TRUE(pnm) << pnm.message();
    const std::string text(asText(asBytes(*pnm)));
    EXPECT_NE(text.find("# position:    0    0    7    1\n"), std::string::npos);
    EXPECT_NE(
        text.find("# memo:ZEL user name\n"), std::string::npos); // control bytes become blanks
    EXPECT_NE(text.find("# color:  2  32   4   2\n"), std::string::npos);
    const Raster picture = pnm::read(asBytes(*pnm)).value();
    ASSERT_EQ(picture.width(), 8);
    EXPECT_EQ(picture.pixel(0, 0), (Rgba{16, 2, 1, 255}));
    EXPECT_EQ(picture.pixel(7, 0), (Rgba{128, 16, 8, 255}));
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(picture.pixel(x, 1), picture.pixel(x, 0));
    const std::string file = magFile();
    for (size_t length = 0; length < file.size(); ++length)
        (void)mag::readToPnm(asBytes(file.substr(0, length)));
    EXPECT_FALSE(mag::readToPnm(asBytes("MAKI01  ")));
    // More rows than flag A has bits for: refused, not made of nothing.
    std::string tall = file;
    tall[32] = char(100); // the last row's number
    EXPECT_FALSE(mag::readToPnm(asBytes(tall)));
}

} // namespace zel::imageconv

namespace zel::imageconv {

TEST(Mag, TheWriterKeepsWhatTheReaderWrote)
{
    // The reader's own PPM, with its comment lines, comes back as the same MAG picture.
    auto pnm = mag::readToPnm(asBytes(magFile()));
    ASSERT_TRUE(pnm) << pnm.message();
    auto written = mag::writeFromPnm(asBytes(*pnm));
    ASSERT_TRUE(written) << written.message();
    auto again = mag::readToPnm(asBytes(*written));
    ASSERT_TRUE(again) << again.message();
    EXPECT_EQ(asText(asBytes(*again)), asText(asBytes(*pnm)));
    // Damaged files of both directions end in a file or an error.
    for (size_t at = 0; at < pnm->size(); ++at) {
        ByteBuffer changed = *pnm;
        changed[at] ^= std::byte{0x35};
        (void)mag::writeFromPnm(asBytes(changed));
    }
    for (size_t at = 0; at < written->size(); ++at) {
        ByteBuffer changed = *written;
        changed[at] ^= std::byte{0x35};
        (void)mag::readToPnm(asBytes(changed));
    }
    // The comment comes back as the PNM's comment line gave it, control bytes as blanks.
    EXPECT_EQ(asText(asBytes(*written)).substr(0, 22), "MAKI02  ZEL user name\x1A");
}

TEST(Mag, TheFileModeNamesTheSourceAndTheWriterTakesThePairsTarget)
{
    test::ScratchFolder folder;
    const auto source = folder.write("a-long-picture-name.mag", magFile());
    ASSERT_TRUE(zPBM(source, folder / "out.ppm"));
    const std::string text(asText(asBytes(readFile(folder / "out.ppm").value())));
    EXPECT_EQ(text.substr(0, 57), "P6\n#Converted by Zelmorand v 3.36\n# file: a-long-picture\n");
    ASSERT_TRUE(zPBM(
        folder.write("two.pbm", std::string("P1\n8 1\n1 0 1 0 1 0 1 0\n")), folder / "two.mag"));
    const Raster picture = mag::read(asBytes(readFile(folder / "two.mag").value())).value();
    EXPECT_EQ(picture.pixel(1, 0), (Rgba{255, 255, 255, 255}));
}

TEST(Mag, TheWriterCollectsColoursInOrderAndPadsTheWidth)
{
    const std::string bitmap = "P1\n9 2\n1 0 1 0 1 0 1 0 1\n0 0 0 0 0 0 0 0 1\n";
    auto written = mag::writeFromPnm(asBytes(bitmap));
    ASSERT_TRUE(written) << written.message();
    const std::string_view file = asText(asBytes(*written));
    EXPECT_EQ(file.substr(8, 43), "Zelm                 Converted by Zelmorand");
    const Raster picture = mag::read(asBytes(*written)).value();
    ASSERT_EQ(picture.width(), 16);
    const Rgba black{0, 0, 0, 255}, white{255, 255, 255, 255};
    EXPECT_EQ(picture.pixel(0, 0), black);
    EXPECT_EQ(picture.pixel(1, 0), white);
    EXPECT_EQ(picture.pixel(8, 1), black);
    EXPECT_EQ(picture.pixel(9, 1), black); // padding takes index 0
    const std::string_view palette = file.substr(8 + 43 + 1 + 32, 48);
    EXPECT_EQ(palette.substr(0, 6), std::string_view("\0\0\0\xFF\xFF\xFF", 6));
    EXPECT_EQ(palette.substr(6), std::string(42, '\0'));

    // Many colours go to the 256-colour form; more than 256 are refused.
    const Raster colours = test::testPicture(20, 10, PixelKind::Rgb8);
    auto wide = mag::write(colours);
    ASSERT_TRUE(wide) << wide.message();
    const Raster back = mag::read(asBytes(*wide)).value();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(back.pixel(x, y), colours.pixel(x, y));
    EXPECT_FALSE(mag::write(test::testPicture(40, 40, PixelKind::Rgb8)));
}

} // namespace zel::imageconv
