/*
 * Changes raw pixel bytes in place by a point filter, a channel matrix or a 3 x 3 convolution. The
 * two larger filters first look for settings that amount to a point filter and hand those over to
 * it. All three share one arithmetic step that divides, adds the bias and clamps, with sums held
 * in 64 bits. Zero divisors are replaced in the caller's record before that step.
 */
#include "imaging/filters/PixelFilters.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zel::filters {

namespace {

uint8_t clamp(int64_t value)
{
    return uint8_t(std::clamp<int64_t>(value, 0, 255));
}

// C++ division truncates toward zero, as the filters require.
uint8_t scaled(int64_t sum, int32_t divisor, int32_t bias)
{
    // The callers have ruled out a zero divisor. With multiplier 1, divisor 2 and bias 64, a byte
    // of 255 gives 127 + 64 = 191.
    return clamp(sum / divisor + bias);
}

} // namespace

int Filter1x1(uint8_t* pixels, int rowBytes, int, int, int rows, FilterParams1x1* p)
{
    if (!pixels || !p)
        return 0;
    if (p->divisor == 0)
        p->divisor = 1;
    if (p->multiplier == 1 && p->divisor == 1 && p->bias == 0)
        return 1;
    // Runs over whole rows, padding and alpha bytes included, and ignores width and depth. A
    // negative size counts as 0.
    const size_t count = size_t(std::max(rowBytes, 0)) * size_t(std::max(rows, 0));
    for (size_t i = 0; i < count; ++i)
        pixels[i] = scaled(int64_t(pixels[i]) * p->multiplier, p->divisor, p->bias);
    return 1;
}

int Filter1C(
    uint8_t* pixels, int rowBytes, int bitsPerPixel, int width, int rows, FilterParamsMatrix* p)
{
    if (!pixels || !p)
        return 0;
    for (int32_t& d : p->divisors)
        if (d == 0)
            d = 1;
    if (bitsPerPixel < 24)
        return 1;
    const auto& m = p->matrix;
    const auto& d = p->divisors;
    // The ratios are compared by cross-multiplying in 64 bits, which avoids rounding: 1/2 and 2/4
    // count as equal. The fourth channel has to agree too, even for 24-bit pixels.
    bool diagonal = true;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (i != j && m[i][j] != 0)
                diagonal = false;
    // Equal ratios on the diagonal and equal offsets: one point filter over every byte.
    if (diagonal && int64_t(d[1]) * m[0][0] == int64_t(m[1][1]) * d[0]
        && int64_t(m[1][1]) * d[2] == int64_t(d[1]) * m[2][2]
        && int64_t(m[2][2]) * d[3] == int64_t(d[2]) * m[3][3]
        && int64_t(d[0]) * m[3][3] == int64_t(d[3]) * m[0][0] && p->offsets[0] == p->offsets[1]
        && p->offsets[1] == p->offsets[2] && p->offsets[2] == p->offsets[3]) {
        FilterParams1x1 single{p->name, m[0][0], d[0], p->offsets[0]};
        return Filter1x1(pixels, rowBytes, bitsPerPixel, width, rows, &single);
    }
    const size_t step = bitsPerPixel == 32 ? 4 : 3;
    const size_t count = size_t(std::max(rowBytes, 0)) * size_t(std::max(rows, 0));
    for (size_t at = 0; at + step <= count; at += step) {
        // The inputs are copied first, because writing channel 0 would otherwise change what
        // channels 1 to 3 are computed from.
        int64_t c[4] = {pixels[at], pixels[at + 1], pixels[at + 2], step == 4 ? pixels[at + 3] : 0};
        for (size_t i = 0; i < (step == 4 ? 4u : 3u); ++i) {
            int64_t sum = 0;
            for (size_t j = 0; j < step; ++j)
                sum += m[i][j] * c[j];
            pixels[at + i] = scaled(sum, d[i], p->offsets[i]);
        }
    }
    return 1;
}

int Filter3x3(
    uint8_t* pixels, int rowBytes, int bitsPerPixel, int width, int rows, FilterParams3x3* p)
{
    if (!pixels || !p)
        return 0;
    if (p->divisor == 0)
        p->divisor = 1;
    const int32_t* k = p->kernel;
    // With only the middle weight set no neighbour matters. This path also changes the border
    // pixels, which the convolution below leaves alone.
    if (k[0] == 0 && k[1] == 0 && k[2] == 0 && k[3] == 0 && k[5] == 0 && k[6] == 0 && k[7] == 0
        && k[8] == 0) {
        FilterParams1x1 single{p->name, k[4], p->divisor, p->bias};
        return Filter1x1(pixels, rowBytes, bitsPerPixel, width, rows, &single);
    }
    // Too small to have an inside: nothing changes (and nothing is read past the picture).
    const int bytesPerPixel = std::max(1, bitsPerPixel / 8);
    if (rows < 3 || width < 3 || rowBytes < width * bytesPerPixel)
        return 1;
    // Three rows of unfiltered bytes, kept for the thread so that repeated previews reuse them.
    thread_local std::vector<uint8_t> buffers[3];
    // The buffers only grow. Old contents do no harm, since each row is copied in before it is
    // read.
    for (auto& buffer : buffers)
        if (buffer.size() < size_t(rowBytes))
            buffer.assign(size_t(rowBytes), 0);
    uint8_t* before = buffers[0].data();
    uint8_t* here = buffers[1].data();
    uint8_t* after = buffers[2].data();
    std::memcpy(before, pixels, size_t(rowBytes));
    std::memcpy(here, pixels + rowBytes, size_t(rowBytes));
    // Never more channels than a pixel has bytes, so that a 16-bit row is not read past its end.
    const int channels = bytesPerPixel == 3 ? 3 : std::min(bytesPerPixel, 4);
    const int b = bytesPerPixel;
    for (int y = 1; y < rows - 1; ++y) {
        // The next row is saved before its turn to be overwritten; row y itself is already held in
        // `here`.
        std::memcpy(after, pixels + size_t(y + 1) * size_t(rowBytes), size_t(rowBytes));
        uint8_t* out = pixels + size_t(y) * size_t(rowBytes);
        for (int x = 1; x < width - 1; ++x)
            for (int c = 0; c < channels; ++c) {
                const int i = x * b + c;
                const int64_t sum = int64_t(k[0]) * before[i - b] + int64_t(k[1]) * before[i]
                    + int64_t(k[2]) * before[i + b] + int64_t(k[3]) * here[i - b]
                    + int64_t(k[4]) * here[i] + int64_t(k[5]) * here[i + b]
                    + int64_t(k[6]) * after[i - b] + int64_t(k[7]) * after[i]
                    + int64_t(k[8]) * after[i + b];
                out[i] = scaled(sum, p->divisor, p->bias);
            }
        // The two swaps move the window down a row without copying: `here` becomes `before`,
        // `after` becomes `here`, and the oldest buffer is free for the next row.
        std::swap(before, here);
        std::swap(here, after);
    }
    return 1;
}

} // namespace zel::filters
