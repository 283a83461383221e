/*
 * Checks the KiSS cel and LSS16 readers on files coded by hand, with expected colours worked out
 * from their palettes. Cels are read directly with the built-in palette, and once through zPBM,
 * which has to find the palette file of the same name in the folder.
 */
#include "imageconv/kiss/Kiss.h"
#include "imageconv/Zgraphc.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

namespace {

std::string newCel(int width, int height, int left, int top, int bits, const std::string& pixels)
{
    std::string cel = "KiSS";
    cel += char(0x20);
    cel += char(bits);
    cel += std::string(2, '\0');
    for (const int value : {width, height, left, top}) {
        cel += char(value & 0xFF);
        cel += char(value >> 8 & 0xFF);
    }
    // The fields fill 16 bytes; the padding to 32 must come before the pixels, which start there.
    cel.resize(32, '\0');
    return cel + pixels;
}

} // namespace

TEST(KissCel, UsesTheBuiltInPaletteOrTheOneBesideIt)
{
    test::ScratchFolder folder;
    // An old cel has just width and height before its pixels; 1F is two four-bit pixels, colours 1
    // and 15.
    const std::string old = std::string("\x02\x00\x01\x00", 4) + "\x1F";
    const Raster picture = kiss::readCelWithoutPalette(asBytes(old)).value();
    EXPECT_EQ(picture.pixel(0, 0), (Rgba{51, 17, 0, 255}));
    EXPECT_EQ(picture.pixel(1, 0), (Rgba{255, 255, 255, 255}));

    // A 24-bit palette of one group beside the cel.
    std::string palette = "KiSS";
    palette += char(0x10);
    palette += char(24);
    palette += std::string(2, '\0');
    palette += std::string("\x02\x00\x01\x00", 4);
    palette.resize(32, '\0');
    palette += std::string("\x01\x02\x03\x04\x05\x06", 6);
    folder.write("doll.kcf", palette);
    const auto cel = folder.write("doll.cel", newCel(4, 4, 3, 2, 8, std::string(16, '\x01')));
    ASSERT_TRUE(zPBM(cel, folder / "doll.ppm"));
    const Raster placed = pnm::read(asBytes(readFile(folder / "doll.ppm").value())).value();
    // The cel's offset is kept as a margin: 3 + 4 = 7 wide and 2 + 4 = 6 high. (2, 3) lies in the
    // margin and shows colour 0; (3, 2) is the cel's first pixel, colour 1.
    EXPECT_EQ(placed.width(), 7);
    EXPECT_EQ(placed.height(), 6);
    EXPECT_EQ(placed.pixel(2, 3), (Rgba{1, 2, 3, 255}));
    EXPECT_EQ(placed.pixel(3, 2), (Rgba{4, 5, 6, 255}));
    EXPECT_FALSE(
        kiss::readCelWithoutPalette(asBytes(newCel(1281, 1, 0, 0, 8, std::string(1281, '\0')))));
    // One byte short of the 16 pixels.
    EXPECT_FALSE(
        kiss::readCelWithoutPalette(asBytes(newCel(4, 4, 0, 0, 8, std::string(15, '\0')))));
}

TEST(Lss16, DecodesNybbleRuns)
{
    std::string file("\x3D\xF3\x13\x14", 4);
    file += std::string("\x14\x00\x01\x00", 4); // 20 x 1
    std::string palette(48, '\0');
    palette[15] = 63; // colour 5: red 63, green 32
    palette[16] = 32;
    file += palette;
    // The first 5 sets one pixel. The second repeats it and so opens a run, whose length 0 means
    // that the next two nybbles, low one first, give 3 + 16 = 19. That fills the row of 20.
    file += std::string("\x55\x30\x00", 3); // nybbles 5, 5, 0, 3, 0
    const Raster picture = kiss::readLss16(asBytes(file)).value();
    // Palette values have six bits: 63 becomes 255, and 32 x 255 / 63 = 129.5 is cut to 129.
    EXPECT_EQ(picture.pixel(0, 0), (Rgba{255, 129, 0, 255}));
    EXPECT_EQ(picture.pixel(19, 0), (Rgba{255, 129, 0, 255}));
    EXPECT_FALSE(kiss::readLss16(asBytes(std::string(60, '\0'))));
    for (size_t length = 0; length < file.size(); ++length)
        (void)kiss::readLss16(asBytes(file.substr(0, length)));
}

} // namespace zel::imageconv
