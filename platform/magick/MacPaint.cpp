#include "magick/MacPaint.h"

#include "base/ByteReader.h"

#include <cstdint>

namespace zel::magick {

std::string missingMacPaintRows(Bytes data)
{
    // A header of 512 bytes (a version and 38 fill patterns), then 720 rows of 72 bytes, each
    // packed: a count n below 128 is followed by n + 1 bytes as they are, one above 128 by one
    // byte that stands 257 - n times; 128 stands for nothing.
    constexpr size_t headerSize = 512;
    constexpr uint64_t needed = 720 * 72;
    ByteReader in(data);
    in.skip(headerSize);
    uint64_t unpacked = 0;
    while (unpacked < needed && in.ok()) {
        const uint8_t count = in.u8();
        if (!in.ok())
            break;
        if (count < 128) {
            in.skip(size_t(count) + 1);
            unpacked += uint64_t(count) + 1;
        } else if (count > 128) {
            in.skip(1);
            unpacked += 257u - count;
        }
    }
    if (unpacked < needed || !in.ok())
        return "its packed rows end before the last one";
    return {};
}

} // namespace zel::magick
