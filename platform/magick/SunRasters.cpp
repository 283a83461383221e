#include "magick/SunRasters.h"

#include "base/ByteReader.h"
#include "base/Bytes.h"
#include "base/Raster.h"

#include <algorithm>
#include <cstdint>

namespace zel::magick {

namespace {

constexpr uint32_t sunMagic = 0x59a66a95;
constexpr uint32_t standardType = 1;
constexpr uint32_t runLengthType = 2;
constexpr size_t headerSize = 32;

} // namespace

std::optional<UnpackedSunRaster> unpackSunRunLength(Bytes data)
{
    ByteReader in(data);
    if (in.u32be() != sunMagic)
        return std::nullopt;
    const uint32_t width = in.u32be();
    const uint32_t height = in.u32be();
    const uint32_t depth = in.u32be();
    in.skip(4); // the length of the pixels
    const uint32_t type = in.u32be();
    in.skip(4); // the colour map's type
    const uint32_t mapLength = in.u32be();
    if (!in.ok())
        return UnpackedSunRaster{{}, "its header is cut short"};
    if (type != runLengthType || depth == 0 || depth > 32 || !Raster::checkSize(width, height))
        return std::nullopt;
    in.skip(mapLength);
    if (!in.ok())
        return UnpackedSunRaster{{}, "its colour map is cut short"};
    // The runs unpack to the standard type's rows, each filled to a multiple of 16 bits.
    const uint64_t row = (uint64_t(width) * depth + 15) / 16 * 2;
    const uint64_t needed = row * height;
    if (needed > uint64_t(Raster::maximumBytes))
        return std::nullopt;
    // Three bytes of runs give at most 256 bytes of rows, so a few bytes cannot claim gigabytes.
    if (auto holds
        = Raster::checkClaim(width, height, in.remaining(), 256.0 / 3 * 8 / double(depth));
        !holds)
        return UnpackedSunRaster{{}, {}, holds.message()};
    UnpackedSunRaster unpacked;
    unpacked.file.reserve(headerSize + mapLength + needed);
    const Bytes head = data.first(headerSize + mapLength);
    // The header as it stands but for the length of the pixels and their type, then the map.
    append(unpacked.file, head.first(16));
    appendU32be(unpacked.file, uint32_t(needed));
    appendU32be(unpacked.file, standardType);
    append(unpacked.file, head.subspan(24));
    // A run is 0x80, a count and a byte: count + 1 copies of the byte; 0x80 and a count of 0
    // are one 0x80. A run may reach over the end of a row.
    uint64_t done = 0;
    while (done < needed) {
        const uint8_t value = in.u8();
        if (!in.ok())
            break;
        if (value != 0x80) {
            unpacked.file.push_back(std::byte(value));
            ++done;
            continue;
        }
        const uint8_t count = in.u8();
        const uint8_t repeated = count == 0 ? 0x80 : in.u8();
        if (!in.ok())
            break;
        const uint64_t copies = std::min<uint64_t>(count == 0 ? 1 : count + 1u, needed - done);
        unpacked.file.insert(unpacked.file.end(), copies, std::byte(repeated));
        done += copies;
    }
    if (done < needed) {
        unpacked.damage = "its run-length pixels end early";
        unpacked.file.resize(head.size() + needed);
    }
    return unpacked;
}

} // namespace zel::magick
