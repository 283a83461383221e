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

// Halves `count` samples `step` apart into `out` (one sample for each even position); samples
// beyond either edge repeat the edge sample.
void halve(const uint8_t* in, int count, int step, uint8_t* out, int outStep)
{
    auto filtered = [](const auto& at, int position) {
        const int sum = 228 * (at(position) + at(position + 1))
            + 70 * (at(position - 1) + at(position + 2))
            - 37 * (at(position - 2) + at(position + 3))
            - 21 * (at(position - 3) + at(position + 4))
            + 11 * (at(position - 4) + at(position + 5))
            + 5 * (at(position - 5) + at(position + 6));
        return clip((sum + 256) >> 9);
    };
    auto edge = [&](int index) { return int(in[std::clamp(index, 0, count - 1) * step]); };
    auto inside = [&](int index) { return int(in[index * step]); };
    for (int position = 0, made = 0; position < count; position += 2, ++made)
        out[made * outStep] = position >= 5 && position + 6 < count ? filtered(inside, position)
                                                                    : filtered(edge, position);
}

void downsample(const std::vector<uint8_t>& full, int width, int height, std::vector<uint8_t>& half)
{
    const int halfWidth = width / 2;
    std::vector<uint8_t> narrow(size_t(halfWidth) * size_t(height));
    for (int row = 0; row < height; ++row)
        halve(full.data() + size_t(row) * size_t(width), width, 1,
            narrow.data() + size_t(row) * size_t(halfWidth), 1);
    // The same filter down the columns, a whole row of outputs at a time.
    static constexpr int weights[6] = {228, 70, -37, -21, 11, 5};
    std::vector<int> sums(static_cast<size_t>(halfWidth));
    for (int position = 0, made = 0; position < height; position += 2, ++made) {
        std::fill(sums.begin(), sums.end(), 256);
        for (int tap = 0; tap < 6; ++tap) {
            const uint8_t* above = narrow.data()
                + size_t(std::clamp(position - tap, 0, height - 1)) * size_t(halfWidth);
            const uint8_t* below = narrow.data()
                + size_t(std::clamp(position + 1 + tap, 0, height - 1)) * size_t(halfWidth);
            for (int column = 0; column < halfWidth; ++column)
                sums[size_t(column)] += weights[tap] * (above[column] + below[column]);
        }
        uint8_t* out = half.data() + size_t(made) * size_t(halfWidth);
        for (int column = 0; column < halfWidth; ++column)
            out[column] = clip(sums[size_t(column)] >> 9);
    }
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

void convertFrame(const Raster& frame, int verticalSize, YuvPicture& picture)
{
    const int width = picture.width;
    const int height = picture.height;
    const int w = frame.width();
    const int h = frame.height();
    // Columns of the frame that land on column 0, and rows on row 0 (negative: black first).
    const int firstColumn = w < width ? -((width - w) / 2) : (w - width) / 2;
    const int firstRow = h < verticalSize ? -((verticalSize - h) / 2)
        : h > height                      ? (h - height) / 2
                                          : 0;
    std::vector<uint8_t> cb(size_t(width) * size_t(height), 128);
    std::vector<uint8_t> cr(size_t(width) * size_t(height), 128);
    std::fill(picture.y.begin(), picture.y.end(), blackLuma);
    for (int row = 0; row < height; ++row) {
        const int sourceRow = row + firstRow;
        if (sourceRow < 0 || sourceRow >= h)
            continue;
        const uint8_t* pixels = frame.row(sourceRow).data();
        const int step = frame.bytesPerPixel();
        for (int column = 0; column < width; ++column) {
            const int sourceColumn = column + firstColumn;
            if (sourceColumn < 0 || sourceColumn >= w)
                continue;
            const uint8_t* pixel = pixels + size_t(sourceColumn) * size_t(step);
            const int r = pixel[0];
            const int g = pixel[1];
            const int b = pixel[2];
            const size_t at = size_t(row) * size_t(width) + size_t(column);
            picture.y[at] = lumaOf(r, g, b);
            cb[at] = blueDifferenceOf(r, g, b);
            cr[at] = redDifferenceOf(r, g, b);
        }
    }
    downsample(cb, width, height, picture.cb);
    downsample(cr, width, height, picture.cr);
}

} // namespace zel::zavi
