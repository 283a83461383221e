/*
 * Runs the point, channel and kernel filters in place on small buffers whose results can be worked
 * out by hand, and compares the 3x3 filter with pnmconvol on a larger picture. The calls take the
 * buffer, the bytes per row, the bits per pixel, the width, the height and the parameters.
 * Parameters are passed by pointer because a filter may correct them: a divisor of 0 comes back as
 * 1. The preset tables serve as input for the channel tests and are spot-checked at the end.
 */
#include "imaging/filters/PixelFilters.h"
#include "support/TestSupport.h"

#include "base/ByteReader.h"
#include "base/SafeFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zel::filters {

// One byte before and after the filter: before * multiplier / divisor + bias, cut to 0..255. So
// 100 * 2 - 128 = 72, while 200 * 2 - 128 = 272 becomes 255.
struct PointCase
{
    int32_t multiplier, divisor, bias;
    uint8_t before, after;
};

class PointFilter : public testing::TestWithParam<PointCase>
{
};

TEST_P(PointFilter, ScalesEveryByteAndClamps)
{
    const PointCase c = GetParam();
    std::vector<uint8_t> bytes(6, c.before);
    FilterParams1x1 p{"x", c.multiplier, c.divisor, c.bias};
    // Two rows of one 24-bit pixel, three bytes a row, cover the six bytes exactly.
    EXPECT_EQ(Filter1x1(bytes.data(), 3, 24, 1, 2, &p), 1);
    for (uint8_t b : bytes)
        EXPECT_EQ(b, c.after);
    EXPECT_EQ(p.divisor, c.divisor == 0 ? 1 : c.divisor);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointFilter,
    testing::Values(PointCase{-1, 1, 255, 10, 245}, // negative
        PointCase{2, 1, -128, 100, 72}, PointCase{2, 1, -128, 200, 255},
        PointCase{1, 0, 0, 77, 77}, // divisor 0 is 1
        PointCase{-7, 2, 10, 1, 7}, // -7 / 2 is -3 before the bias
        PointCase{1, 2, 64, 255, 191}),
    [](const auto& info) {
        // The byte before is part of the name because two cases share multiplier, divisor and
        // bias, and gtest wants unique names.
        const PointCase& c = info.param;
        return test::caseName("times " + std::to_string(c.multiplier) + " by "
            + std::to_string(c.divisor) + " plus " + std::to_string(c.bias) + " of "
            + std::to_string(c.before));
    });

TEST(ChannelFilter, MixesChannelsAndLeavesShallowPicturesAlone)
{
    const PresetMatrix& mono = presetsMatrix()[1];
    FilterParamsMatrix p{};
    std::memcpy(p.matrix, mono.matrix, sizeof p.matrix);
    std::memcpy(p.divisors, mono.divisors, sizeof p.divisors);
    // Only the third byte is set, and its share of the mix, 28, lands in all three channels. The
    // fourth byte, 99, has to pass through unchanged.
    std::vector<uint8_t> pixel{0, 0, 255, 99};
    Filter1C(pixel.data(), 4, 32, 1, 1, &p);
    EXPECT_EQ(pixel, (std::vector<uint8_t>{28, 28, 28, 99}));
    std::vector<uint8_t> shallow{0, 0, 255, 99};
    // The same four bytes taken as two 16-bit pixels: the channel filter leaves this depth alone.
    Filter1C(shallow.data(), 4, 16, 2, 1, &p);
    EXPECT_EQ(shallow, (std::vector<uint8_t>{0, 0, 255, 99}));
    // A swap of channels on 24-bit pixels.
    const PresetMatrix& swap = presetsMatrix()[2];
    std::memcpy(p.matrix, swap.matrix, sizeof p.matrix);
    std::memcpy(p.divisors, swap.divisors, sizeof p.divisors);
    // This preset rotates the channels: 1, 2, 3 becomes 3, 1, 2, in the second pixel as in the
    // first.
    std::vector<uint8_t> rgb{1, 2, 3, 4, 5, 6};
    Filter1C(rgb.data(), 6, 24, 2, 1, &p);
    EXPECT_EQ(rgb, (std::vector<uint8_t>{3, 1, 2, 6, 4, 5}));
    EXPECT_EQ(Filter1C(nullptr, 6, 24, 2, 1, &p), 0);
}

TEST(KernelFilter, ChangesOnlyTheInsideAndNothingOfTinyPictures)
{
    // The divisor of 0 is deliberate and is set to 1 by the call. The centre gives 8 * 50 - 8 * 10
    // = 320, cut to 255; the eight others are border and keep their 10.
    FilterParams3x3 edges{"e", {-1, -1, -1, -1, 8, -1, -1, -1, -1}, 0, 0};
    std::vector<uint8_t> square(9, 10);
    square[4] = 50;
    Filter3x3(square.data(), 3, 8, 3, 3, &edges);
    EXPECT_EQ(edges.divisor, 1);
    EXPECT_EQ(square, (std::vector<uint8_t>{10, 10, 10, 10, 255, 10, 10, 10, 10}));
    // One row, or two pixels a row: nothing to change and nothing read beyond the buffer.
    std::vector<uint8_t> row(7, 90);
    // On a flat picture this kernel gives 8 * 90 - 8 * 90 = 0, so a pixel filtered by mistake
    // would drop from 90 to 0.
    Filter3x3(row.data(), 7, 8, 7, 1, &edges);
    EXPECT_EQ(row, std::vector<uint8_t>(7, 90));
    std::vector<uint8_t> narrow(8, 90);
    Filter3x3(narrow.data(), 2, 8, 2, 4, &edges);
    EXPECT_EQ(narrow, std::vector<uint8_t>(8, 90));
    // Two bytes a pixel: both bytes of the centre change, the border pixel beside it does not.
    std::vector<uint8_t> deep(18, 10);
    // The centre pixel starts at byte 6 + 2 = 8. Each of its bytes is weighed against bytes two
    // apart, again 320 cut to 255.
    deep[8] = deep[9] = 50;
    Filter3x3(deep.data(), 6, 16, 3, 3, &edges);
    std::vector<uint8_t> expected(18, 10);
    expected[8] = expected[9] = 255;
    EXPECT_EQ(deep, expected);
    // Only the centre: a point filter, borders included.
    FilterParams3x3 centre{"c", {0, 0, 0, 0, 2, 0, 0, 0, 0}, 1, 0};
    // A 2x2 picture has no inside, yet all four bytes double.
    std::vector<uint8_t> all(4, 20);
    Filter3x3(all.data(), 2, 8, 2, 2, &centre);
    EXPECT_EQ(all, std::vector<uint8_t>(4, 40));
}

// Filter3x3 against pnmconvol on a 24-bit picture with row padding, inside the border.
TEST(KernelFilter, AgreesWithPnmconvol)
{
    if (!test::hasProgram("pnmconvol"))
        GTEST_SKIP() << "netpbm is not installed";
    const int width = 19, height = 13, rowBytes = 60; // 57 bytes of pixels and 3 of padding
    // The filler marks the padding, so that a filter running past the 57 pixel bytes would be
    // noticed.
    std::vector<uint8_t> pixels(size_t(rowBytes) * height, 0xEE);
    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) {
            const uint8_t v = uint8_t((x * 37 + y * 91 + (x * y) % 13 * 11) % 256);
            pixels[size_t(y) * rowBytes + size_t(x)] = v;
            ppm += char(v);
        }
    test::ScratchFolder folder;
    const auto input = folder.write("in.ppm", ppm);
    const ByteBuffer theirs
        = test::judge("pnmconvol", {"-matrix=1,2,1;2,4,2;1,2,1", "-normalize", input.string()});
    // The weights add up to 16, so this divisor keeps flat areas as they are, as -normalize does
    // for pnmconvol.
    FilterParams3x3 blur{"b", {1, 2, 1, 2, 4, 2, 1, 2, 1}, 16, 0};
    std::vector<uint8_t> ours = pixels;
    Filter3x3(ours.data(), rowBytes, 24, width, height, &blur);
    // The header's length is whatever exceeds the 19 * 13 * 3 = 741 sample bytes, which saves
    // parsing it.
    const size_t header = theirs.size() - size_t(width) * height * 3;
    int largest = 0;
    // x counts bytes, not pixels: 3 to 53 leaves out one pixel at each side.
    for (int y = 1; y < height - 1; ++y)
        for (int x = 3; x < (width - 1) * 3; ++x)
            largest = std::max(largest,
                std::abs(int(ours[size_t(y) * rowBytes + size_t(x)])
                    - int(uint8_t(theirs[header + size_t(y) * width * 3 + size_t(x)]))));
    // pnmconvol rounds where we truncate.
    EXPECT_LE(largest, 1);
    // The border and the padding are untouched.
    for (int x = 0; x < rowBytes; ++x)
        EXPECT_EQ(ours[size_t(x)], pixels[size_t(x)]);
    // The last padding byte of row 5, an inner row, where the filter did run.
    EXPECT_EQ(ours[size_t(rowBytes) * 5 + 59], 0xEE);
}

TEST(FilterPresets, CarryTheirTables)
{
    // Kernels are stored row by row, so the centre is entry 4 of a 3x3 table and entry 12 of a 5x5
    // one.
    EXPECT_EQ(presets1x1().size(), 8u);
    EXPECT_EQ(presets1x1()[4].name, "Contrast __More");
    EXPECT_EQ(presets3x3()[1].kernel[4], 5);
    EXPECT_EQ(presets5x5()[2].kernel[12], 16);
    EXPECT_EQ(presets5x5()[2].kernel[0], 0);
}

} // namespace zel::filters
