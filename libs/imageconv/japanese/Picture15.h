// The picture that the Japanese readers paint: 15-bit colours, written out as an RGB raster with
// each 5-bit level times 8, and the little tools the readers share.
#pragma once

#include "base/BitReader.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace zel::imageconv::japanese {

// Colours are held as 15 bits: green in bits 10-14, red in 5-9, blue in 0-4.
using Colour15 = uint16_t;

inline Colour15 colour15(int red, int green, int blue)
{
    return Colour15((green & 31) << 10 | (red & 31) << 5 | (blue & 31));
}

struct Picture15
{
    int width = 0;
    int height = 0;
    std::vector<Colour15> pixels;

    Colour15& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Fails, before memory is taken, a size that a raster may not have or that the file being
// decoded cannot fill (see DecodeScope).
Status checkPicture(int64_t width, int64_t height);

// A black picture of this size, once the size is known to be one a raster may have.
Result<Picture15> makePicture(int64_t width, int64_t height);

Result<Raster> toRaster(const Picture15& picture);

// Skips text up to and including `mark`, which must come within 16384 bytes.
bool skipPast(BitReader& in, uint8_t mark);

Failure unexpectedEnd(std::string_view format);

} // namespace zel::imageconv::japanese
