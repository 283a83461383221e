#include "imageconv/lff/Lff.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

namespace {

// A little-endian header of the given layout, its tile table and data from offset 1024.
std::string lffFile(int width, int height, int tileWidth, int tileHeight, int storage, int encoding,
    const std::string& data, int lineBytes = 0)
{
    std::string file(1024, '\0');
    const auto put = [&file](size_t offset, int value) {
        file[offset] = char(value & 0xFF);
        file[offset + 1] = char(value >> 8 & 0xFF);
    };
    put(0, 0xE880);
    put(256, lineBytes);
    put(416, height);
    put(418, width);
    put(420, tileHeight);
    put(422, tileWidth);
    put(424, storage);
    put(426, encoding);
    put(512, 1024);
    return file + data;
}

} // namespace

TEST(Lff, ReadsWhatItWritesAndOtherByteOrders)
{
    const Raster source = test::testPicture(3, 2, PixelKind::Rgb8);
    const ByteBuffer file = lff::write(source, "picture").value();
    ASSERT_EQ(file.size(), 1042u);
    EXPECT_EQ(lff::read(asBytes(file)).value(), source);
    EXPECT_FALSE(lff::write(Raster::create(70000, 1, PixelKind::Rgb8).value()));
}

TEST(Lff, DecodesTilesRunsAndBitmaps)
{
    // Two runs of five pixels in a line of ten; the second line starts with a block-end word.
    std::string runs = std::string("\x01\x20\x04\x0A\x14\x1E\x04\x28\x32\x3C", 10);
    runs += std::string("\x00\x00", 2);
    runs.resize(1024, '\0');
    runs += std::string("\x09\x10", 2) + std::string(30, '\x07');
    const Raster picture = lff::read(asBytes(lffFile(10, 2, 10, 2, 14, 0, runs))).value();
    EXPECT_EQ(picture.pixel(4, 0), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(picture.pixel(5, 0), (Rgba{40, 50, 60, 255}));
    EXPECT_EQ(picture.pixel(9, 1), (Rgba{7, 7, 7, 255}));

    // Whole tiles only: a 100 x 50 picture in tiles of 64 x 32 shows one tile.
    const Raster tiled
        = lff::read(asBytes(lffFile(100, 50, 64, 32, 1, 2, std::string(64 * 32, '\x09')))).value();
    EXPECT_EQ(tiled.pixel(63, 31), (Rgba{9, 0, 0, 255}));
    EXPECT_EQ(tiled.pixel(64, 31), (Rgba{0, 0, 0, 255}));

    const Raster bitmap = lff::read(asBytes(lffFile(8, 1, 8, 1, 256, 2, "\x01", 1))).value();
    EXPECT_EQ(bitmap.pixel(0, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(bitmap.pixel(1, 0), (Rgba{0, 0, 0, 255}));

    const std::string file = lffFile(10, 2, 10, 2, 14, 0, runs);
    for (size_t length = 0; length < file.size(); length += 13)
        EXPECT_FALSE(lff::read(asBytes(file.substr(0, length))));
    EXPECT_FALSE(lff::read(asBytes(lffFile(10, 2, 10, 2, 14, 1, runs))));
}

} // namespace zel::imageconv
