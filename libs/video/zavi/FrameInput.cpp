// Frames into coded pictures: studio-range YCbCr (luma 16..235, chroma 16..240, the range that
// every MPEG-1 decoder takes), placed in the coded picture, and chroma filtered to half size with
// a 12-tap half-sample filter.
#include "video/zavi/VideoEncoder.h"

#include <algorithm>

namespace zel::zavi {

namespace {

uint8_t clip(int value)
{
    return uint8_t(std::clamp(value, 0, 255));
}

// Black in the studio range.
constexpr uint8_t blackLuma = 16;

// The ITU-R BT.601 studio-range matrix in 256ths, rounded to the nearest: the results stay
// within 16..235 and 16..240 without limiting.
uint8_t lumaOf(int r, int g, int b)
{
    return uint8_t(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
}

uint8_t blueDifferenceOf(int r, int g, int b)
{
    return uint8_t(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
}

uint8_t redDifferenceOf(int r, int g, int b)
{
    return uint8_t(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
}

// The filter's weights, from the pair of samples next to the output outwards.
constexpr int weights[6] = {228, 70, -37, -21, 11, 5};
// Samples beyond the edges that the filter reaches.
constexpr int padding = 6;

// Each even position of a row of `count` samples, padded on both sides with copies of its
// edge samples, filtered to one half-width sample. The row is first parted into its even and
// its odd samples, so that every tap reads neighbouring memory.
[[gnu::target_clones("avx2", "default")]] void halveRow(
    const int16_t* row, int count, int16_t* even, int16_t* odd, uint8_t* out)
{
    // Three pairs of padding on each side.
    const int pairs = count / 2 + 6;
    for (int pair = 0; pair < pairs; ++pair) {
        even[pair] = row[2 * pair - 6];
        odd[pair] = row[2 * pair - 5];
    }
    const int16_t* e = even + 3;
    const int16_t* o = odd + 3;
    for (int made = 0; made < count / 2; ++made) {
        const int sum = 256 + weights[0] * (e[made] + o[made])
            + weights[1] * (o[made - 1] + e[made + 1]) + weights[2] * (e[made - 1] + o[made + 1])
            + weights[3] * (o[made - 2] + e[made + 2]) + weights[4] * (e[made - 2] + o[made + 2])
            + weights[5] * (o[made - 3] + e[made + 3]);
        out[made] = clip(sum >> 9);
    }
}

// The same filter down the columns of a plane already halved in width: each even row with its
// neighbours, which repeat the first and the last row beyond the edges.
[[gnu::target_clones("avx2", "default")]] void halveColumns(
    const uint8_t* narrow, int halfWidth, int height, uint8_t* half)
{
    for (int position = 0, made = 0; position < height; position += 2, ++made) {
        auto rowAt = [&](int index) {
            return narrow + size_t(std::clamp(index, 0, height - 1)) * size_t(halfWidth);
        };
        const uint8_t* a0 = rowAt(position);
        const uint8_t* a1 = rowAt(position - 1);
        const uint8_t* a2 = rowAt(position - 2);
        const uint8_t* a3 = rowAt(position - 3);
        const uint8_t* a4 = rowAt(position - 4);
        const uint8_t* a5 = rowAt(position - 5);
        const uint8_t* b0 = rowAt(position + 1);
        const uint8_t* b1 = rowAt(position + 2);
        const uint8_t* b2 = rowAt(position + 3);
        const uint8_t* b3 = rowAt(position + 4);
        const uint8_t* b4 = rowAt(position + 5);
        const uint8_t* b5 = rowAt(position + 6);
        uint8_t* out = half + size_t(made) * size_t(halfWidth);
        // The output plane is not one of the input rows.
#pragma GCC ivdep
        for (int column = 0; column < halfWidth; ++column) {
            const int sum = 256 + weights[0] * (a0[column] + b0[column])
                + weights[1] * (a1[column] + b1[column]) + weights[2] * (a2[column] + b2[column])
                + weights[3] * (a3[column] + b3[column]) + weights[4] * (a4[column] + b4[column])
                + weights[5] * (a5[column] + b5[column]);
            out[column] = clip(sum >> 9);
        }
    }
}

// One row of pixels `Step` bytes apart into luma and the two full-width chroma rows.
template <int Step>
[[gnu::always_inline]] inline void convertPixels(
    const uint8_t* pixels, int count, uint8_t* luma, int16_t* blue, int16_t* red)
{
    for (int column = 0; column < count; ++column) {
        const int r = pixels[Step * column];
        const int g = pixels[Step * column + 1];
        const int b = pixels[Step * column + 2];
        luma[column] = lumaOf(r, g, b);
        blue[column] = blueDifferenceOf(r, g, b);
        red[column] = redDifferenceOf(r, g, b);
    }
}

[[gnu::target_clones("avx2", "default")]] void convertRgb(
    const uint8_t* pixels, int count, uint8_t* luma, int16_t* blue, int16_t* red)
{
    convertPixels<3>(pixels, count, luma, blue, red);
}

[[gnu::target_clones("avx2", "default")]] void convertRgba(
    const uint8_t* pixels, int count, uint8_t* luma, int16_t* blue, int16_t* red)
{
    convertPixels<4>(pixels, count, luma, blue, red);
}

// Repeats the edge samples of a row into its padding.
void padRow(int16_t* row, int count)
{
    std::fill(row - padding, row, row[0]);
    std::fill(row + count, row + count + padding, row[count - 1]);
}

} // namespace

void YuvPicture::allocate(int lumaWidth, int lumaHeight)
{
    width = lumaWidth;
    height = lumaHeight;
    y.assign(size_t(width) * size_t(height), 0);
    cb.assign(size_t(width / 2) * size_t(height / 2), 128);
    cr.assign(size_t(width / 2) * size_t(height / 2), 128);
}

void FrameConverter::convert(const Raster& frame, int verticalSize, YuvPicture& picture)
{
    const int width = picture.width;
    const int height = picture.height;
    const int halfWidth = width / 2;
    const int w = frame.width();
    const int h = frame.height();
    // Columns of the frame that land on column 0, and rows on row 0 (negative: black first).
    const int firstColumn = w < width ? -((width - w) / 2) : (w - width) / 2;
    const int firstRow = h < verticalSize ? -((verticalSize - h) / 2)
        : h > height                      ? (h - height) / 2
                                          : 0;
    // The columns of the picture that the frame covers.
    const int left = std::max(0, -firstColumn);
    const int right = std::min(width, w - firstColumn);
    const size_t rowSize = size_t(width) + 2 * padding;
    blue_.assign(rowSize, 128);
    red_.assign(rowSize, 128);
    even_.resize(size_t(halfWidth) + 6);
    odd_.resize(size_t(halfWidth) + 6);
    narrowBlue_.resize(size_t(halfWidth) * size_t(height));
    narrowRed_.resize(size_t(halfWidth) * size_t(height));
    int16_t* blue = blue_.data() + padding;
    int16_t* red = red_.data() + padding;
    const int step = frame.bytesPerPixel();
    for (int row = 0; row < height; ++row) {
        uint8_t* luma = picture.y.data() + size_t(row) * size_t(width);
        uint8_t* narrowBlue = narrowBlue_.data() + size_t(row) * size_t(halfWidth);
        uint8_t* narrowRed = narrowRed_.data() + size_t(row) * size_t(halfWidth);
        const int sourceRow = row + firstRow;
        if (sourceRow < 0 || sourceRow >= h || left >= right) {
            // Black: the filter keeps flat chroma as it is.
            std::fill_n(luma, width, blackLuma);
            std::fill_n(narrowBlue, halfWidth, uint8_t(128));
            std::fill_n(narrowRed, halfWidth, uint8_t(128));
            continue;
        }
        std::fill_n(luma, left, blackLuma);
        std::fill_n(luma + right, width - right, blackLuma);
        const uint8_t* pixels
            = frame.row(sourceRow).data() + size_t(left + firstColumn) * size_t(step);
        if (step == 3)
            convertRgb(pixels, right - left, luma + left, blue + left, red + left);
        else
            convertRgba(pixels, right - left, luma + left, blue + left, red + left);
        padRow(blue, width);
        padRow(red, width);
        halveRow(blue, width, even_.data(), odd_.data(), narrowBlue);
        halveRow(red, width, even_.data(), odd_.data(), narrowRed);
    }
    halveColumns(narrowBlue_.data(), halfWidth, height, picture.cb.data());
    halveColumns(narrowRed_.data(), halfWidth, height, picture.cr.data());
}

} // namespace zel::zavi
