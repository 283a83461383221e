#include "magick/TiffBlocks.h"
#include "magick/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace zel::magick {

namespace {

// An uncompressed grey TIFF of `pictures` pictures, one row a strip, large enough that its
// strips are checked by several workers. The strips `bad` (picture and row, from 0) point past
// the file's end.
ByteBuffer greyTiff(int pictures, const std::vector<std::pair<int, int>>& bad)
{
    constexpr uint32_t width = 1024;
    constexpr uint32_t height = 1024;
    constexpr uint16_t entries = 9;
    constexpr uint32_t directorySize = 2 + entries * 12 + 4;
    const uint32_t tablesAt = 8 + pictures * directorySize;
    const uint32_t dataAt = tablesAt + pictures * height * 8;
    const uint32_t fileSize = dataAt + pictures * width * height;
    ByteBuffer file;
    const auto u16 = [&](uint32_t value) {
        file.push_back(std::byte(value & 0xff));
        file.push_back(std::byte(value >> 8));
    };
    const auto u32 = [&](uint32_t value) {
        u16(value & 0xffff);
        u16(value >> 16);
    };
    const auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        u16(tag);
        u16(type);
        u32(count);
        u32(value);
    };
    u16('I' | 'I' << 8);
    u16(42);
    u32(8);
    for (int picture = 0; picture < pictures; ++picture) {
        const uint32_t offsets = tablesAt + picture * height * 8;
        u16(entries);
        entry(256, 4, 1, width); // ImageWidth
        entry(257, 4, 1, height); // ImageLength
        entry(258, 3, 1, 8); // BitsPerSample
        entry(259, 3, 1, 1); // Compression: none
        entry(262, 3, 1, 1); // Photometric: black is zero
        entry(273, 4, height, offsets); // StripOffsets
        entry(277, 3, 1, 1); // SamplesPerPixel
        entry(278, 4, 1, 1); // RowsPerStrip
        entry(279, 4, height, offsets + height * 4); // StripByteCounts
        u32(picture + 1 < pictures ? 8 + (picture + 1) * directorySize : 0);
    }
    for (int picture = 0; picture < pictures; ++picture) {
        for (uint32_t row = 0; row < height; ++row) {
            const bool past = std::ranges::count(bad, std::pair(picture, int(row))) > 0;
            u32(past ? fileSize + 4096 : dataAt + (picture * height + row) * width);
        }
        for (uint32_t row = 0; row < height; ++row)
            u32(width);
    }
    for (int picture = 0; picture < pictures; ++picture)
        for (uint32_t at = 0; at < width * height; ++at)
            file.push_back(std::byte((at + picture * 40) & 0xff));
    return file;
}

struct DamageCase
{
    int pictures;
    std::vector<std::pair<int, int>> badStrips; // picture, strip
    std::string damaged; // "" when intact
};

class TiffBlocks : public testing::TestWithParam<DamageCase>
{
};

} // namespace

// Every strip is checked whichever worker has it, and the first damaged picture in the file's
// order is named, also when a later picture's damage lies in an earlier worker's share.
TEST_P(TiffBlocks, NamesTheFirstDamagedPicture)
{
    const DamageCase& damage = GetParam();
    const ByteBuffer file = greyTiff(damage.pictures, damage.badStrips);
    const std::string found = undecodableTiffBlocks(asBytes(file));
    if (damage.damaged.empty()) {
        EXPECT_EQ(found, "");
        auto image = Image::read(asBytes(file));
        ASSERT_TRUE(image) << image.message();
        EXPECT_EQ(image->frameCount(), damage.pictures);
    } else {
        EXPECT_EQ(found.rfind(damage.damaged, 0), 0u) << found;
        EXPECT_FALSE(Image::read(asBytes(file)));
    }
}

INSTANTIATE_TEST_SUITE_P(Strips, TiffBlocks,
    testing::Values(DamageCase{1, {}, ""}, DamageCase{3, {}, ""},
        DamageCase{1, {{0, 1023}}, "picture 1 cannot be decoded"},
        DamageCase{1, {{0, 0}}, "picture 1 cannot be decoded"},
        DamageCase{3, {{2, 700}}, "picture 3 cannot be decoded"},
        DamageCase{3, {{1, 0}, {0, 1023}}, "picture 1 cannot be decoded"},
        DamageCase{3, {{2, 5}, {1, 1000}}, "picture 2 cannot be decoded"}));

} // namespace zel::magick
