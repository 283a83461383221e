// The image data of a PNG file: each row filtered and the whole compressed into one zlib stream,
// appended to the file as a single data chunk. The default strategy compresses with libdeflate,
// several times faster than zlib and a little smaller; the Huffman-only and run-length strategies
// that the options may ask for stay on zlib, which has them.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace zel::convert {

enum class PngStrategy
{
    Default,
    HuffmanOnly,
    RunLength,
};

struct PngRowsLayout
{
    size_t width = 0;
    int samples = 3; // samples of a pixel
    int depth = 8; // bits of a sample: 1, 2, 4, 8 or 16
    bool interlaced = false; // Adam7
    unsigned filters = 0; // the filters allowed, as libpng's PNG_FILTER_* bits
    int level = 6; // 1 to 9, as zlib counts
    PngStrategy strategy = PngStrategy::Default;
};

// Appends the data chunk of `rows` to `file`. A row holds a byte for each sample, also where
// samples have fewer than 8 bits: they are packed here; 16-bit samples are two bytes each, the
// high one first, as the file keeps them. Where several filters are allowed, each
// row takes the one whose bytes, read as signed, add up to the least.
Status appendImageData(
    std::span<const uint8_t* const> rows, const PngRowsLayout& layout, ByteBuffer& file);

} // namespace zel::convert
