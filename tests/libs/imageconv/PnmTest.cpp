/*
 * Tests the PNM writer and reader against other programs. Pictures of four pixel kinds are written
 * in raw and plain form and decoded by ImageMagick, while files made by netpbm programs are read
 * here and compared with ImageMagick's decoding. Two further tests use files written out by hand,
 * for refusals and for comments and 16-bit samples.
 */
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel {

class PnmWriter : public testing::TestWithParam<PixelKind>
{
};

TEST_P(PnmWriter, ImageMagickDecodesTheSamePixels)
{
    test::ScratchFolder folder;
    const Raster source = test::testPicture(13, 7, GetParam());
    const auto file = folder.write("picture.pnm", asBytes(pnm::write(source)));
    EXPECT_EQ(test::decodeWithMagick(file), source.toRgba8());
    const auto plain = folder.write("plain.pnm", asBytes(pnm::writePlain(source)));
    // The plain forms have no place for alpha, so a picture with alpha is written but not
    // compared.
    if (GetParam() != PixelKind::Rgba8) {
        EXPECT_EQ(test::decodeWithMagick(plain), source.toRgba8());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PnmWriter,
    testing::Values(PixelKind::Bit, PixelKind::Gray8, PixelKind::Rgb8, PixelKind::Rgba8),
    [](const auto& info) { return test::kindName(info.param); });

struct NetpbmCase
{
    const char* name;
    std::vector<std::string> command; // a netpbm program that writes the file
};

class PnmReader : public testing::TestWithParam<NetpbmCase>
{
};

TEST_P(PnmReader, ReadsWhatNetpbmWrites)
{
    test::ScratchFolder folder;
    // The first word is the program and the rest its arguments, so the command must not be empty.
    std::vector<std::string> arguments(GetParam().command.begin() + 1, GetParam().command.end());
    const ByteBuffer file = test::judge(GetParam().command.front(), arguments);
    const auto path = folder.write("made.pnm", asBytes(file));
    auto picture = pnm::read(asBytes(file));
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(picture->toRgba8(), test::decodeWithMagick(path));
}

INSTANTIATE_TEST_SUITE_P(Netpbm, PnmReader,
    testing::Values(NetpbmCase{"raw grey", {"pgmramp", "-lr", "17", "5"}},
        NetpbmCase{"plain colour", {"ppmmake", "-plain", "rgb:20/80/ff", "3", "2"}},
        NetpbmCase{"colour", {"ppmrainbow", "-width=9", "-height=4", "red", "blue"}},
        NetpbmCase{"maxval 1000", {"pgmramp", "-maxval=1000", "-tb", "4", "6"}},
        NetpbmCase{"bitmap", {"pbmmake", "-g", "11", "3"}}),
    [](const auto& info) {
        // Test names take letters, digits and underscores, so "raw grey" becomes raw_grey.
        std::string name = info.param.name;
        for (char& letter : name)
            if (!std::isalnum(static_cast<unsigned char>(letter)))
                letter = '_';
        return name;
    });

TEST(PnmReader, RefusesDamagedFiles)
{
    // In order: too few samples, a width of zero, a maxval above 65535, a depth of 9, an unknown
    // magic number, and one sample where a colour pixel needs three.
    for (const std::string damaged :
        {"P6\n10 10\n255\n\x01\x02", "P5\n0 4\n255\n", "P2\n2 2\n70000\n1 2 3 4",
            "P7\nWIDTH 2\nHEIGHT 2\nDEPTH 9\nMAXVAL 255\nENDHDR\n", "P9\n", "P3\n1 1\n255\n12"})
        EXPECT_FALSE(pnm::read(asBytes(damaged))) << damaged;
}

TEST(PnmReader, SkipsCommentsAndScalesSixteenBitSamples)
{
    // The length of 4 is given because the last byte is zero and would otherwise end the string.
    // Samples have their high byte first: 0x8000 is 32768 of 65535, which is 128 in eight bits,
    // while the raster itself stays Gray16.
    const std::string file = std::string("P5\n# made by hand\n2 1\n# another\n65535\n")
        + std::string("\xFF\xFF\x80\x00", 4);
    auto picture = pnm::read(asBytes(file));
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(picture->kind(), PixelKind::Gray16);
    EXPECT_EQ(picture->pixel(0, 0).green, 255);
    EXPECT_EQ(picture->pixel(1, 0).green, 128);
}

} // namespace zel
