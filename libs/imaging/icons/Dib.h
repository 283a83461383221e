// Device-independent bitmaps: the BMP files that the conversion engine hands over, read into a
// Raster, and the sizes of packed DIB rows and colour tables.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <cstdint>

namespace zel::icons {

// Bytes of one row of `width` pixels at `bitCount` bits, padded to 32 bits.
uint32_t dibRowBytes(uint32_t width, uint32_t bitCount);
// Entries of the colour table: the declared count, else 2, 16 or 256 for 1, 4 and 8 bits.
uint32_t dibColorCount(uint32_t bitCount, uint32_t colorsUsed);

struct DibPicture
{
    Raster pixels; // Rgba8; alpha 255 unless the file's 32-bit pixels carry alpha
    int bitCount = 0; // of the file
    std::vector<Rgba> palette; // the file's colour table (1, 4 and 8 bits)
};

// Reads an uncompressed or bit-field BMP file with any info header (12, 40, 52, 56, 108 or 124
// bytes), bottom-up or top-down, at 1, 4, 8, 16, 24 or 32 bits.
Result<DibPicture> readBmp(Bytes file);

} // namespace zel::icons
