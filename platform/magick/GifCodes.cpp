#include "magick/GifCodes.h"

#include "base/ByteReader.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zel::magick {

namespace {

constexpr int maximumCodeBits = 12;
constexpr size_t tableSize = size_t{1} << maximumCodeBits;

// Skips a run of data sub-blocks (a length byte, then that many bytes, until a length of 0) and
// appends their bytes to `into` when it is given; false when the file ends first.
bool readSubBlocks(ByteReader& in, std::vector<uint8_t>* into)
{
    while (true) {
        const uint8_t length = in.u8();
        if (!in.ok())
            return false;
        if (length == 0)
            return true;
        const Bytes block = in.bytes(length);
        if (!in.ok())
            return false;
        if (into)
            for (const std::byte each : block)
                into->push_back(uint8_t(each));
    }
}

// Decodes the codes of one frame as far as its pixels go, without keeping the pixels: only the
// length of each table entry is needed to count them.
std::string checkCodes(const std::vector<uint8_t>& stream, int minimumBits, uint64_t pixels)
{
    const uint32_t clear = uint32_t{1} << minimumBits;
    const uint32_t end = clear + 1;
    std::vector<uint32_t> lengths(tableSize, 1);
    uint32_t next = clear + 2;
    int bits = minimumBits + 1;
    int64_t previous = -1;
    uint64_t made = 0;
    size_t bitAt = 0;
    const size_t totalBits = stream.size() * 8;
    while (made < pixels && bitAt + size_t(bits) <= totalBits) {
        uint32_t code = 0;
        for (int i = 0; i < bits; ++i, ++bitAt)
            code |= uint32_t((stream[bitAt / 8] >> (bitAt % 8)) & 1) << i;
        if (code == clear) {
            next = clear + 2;
            bits = minimumBits + 1;
            previous = -1;
            continue;
        }
        if (code == end)
            break;
        if (previous < 0) {
            if (code > clear)
                return "code " + std::to_string(code) + " follows a clear code";
            made += 1;
            previous = code;
            continue;
        }
        if (code > next || (code == next && next >= tableSize))
            return "code " + std::to_string(code) + " is not defined yet (the table ends at "
                + std::to_string(next) + ")";
        const uint32_t length
            = code == next ? lengths[size_t(previous)] + 1 : (code < clear ? 1 : lengths[code]);
        made += length;
        if (next < tableSize) {
            lengths[next] = lengths[size_t(previous)] + 1;
            ++next;
            if (next == (uint32_t{1} << bits) && bits < maximumCodeBits)
                ++bits;
        }
        previous = code;
    }
    return {};
}

} // namespace

std::string brokenGifCodes(Bytes data, size_t first, size_t count)
{
    ByteReader in(data);
    if (!in.expect("GIF87a") && !in.expect("GIF89a"))
        return {};
    in.skip(4); // the logical screen's width and height
    const uint8_t screen = in.u8();
    in.skip(2);
    if (screen & 0x80)
        in.skip(3 * (size_t{2} << (screen & 7)));
    size_t frame = 0;
    while (in.ok() && !in.atEnd()) {
        const uint8_t introducer = in.u8();
        if (introducer == 0x21) { // an extension: its label, then its sub-blocks
            in.skip(1);
            if (!readSubBlocks(in, nullptr))
                return {};
            continue;
        }
        if (introducer != 0x2C) // the trailer, or bytes that the coder will judge
            return {};
        in.skip(4);
        const uint64_t width = in.u16le();
        const uint64_t height = in.u16le();
        const uint8_t flags = in.u8();
        if (flags & 0x80)
            in.skip(3 * (size_t{2} << (flags & 7)));
        const int minimumBits = in.u8();
        if (!in.ok() || minimumBits < 2 || minimumBits > 8)
            return {};
        const bool wanted = frame >= first && (count == 0 || frame < first + count);
        std::vector<uint8_t> stream;
        if (!readSubBlocks(in, wanted ? &stream : nullptr))
            return {};
        if (wanted)
            if (std::string broken = checkCodes(stream, minimumBits, width * height);
                !broken.empty())
                return "the compressed pixels of frame " + std::to_string(frame + 1)
                    + " are broken: " + broken;
        ++frame;
    }
    return {};
}

} // namespace zel::magick
