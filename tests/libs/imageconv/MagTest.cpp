#include "imageconv/japanese/Mag.h"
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
}

} // namespace zel::imageconv
