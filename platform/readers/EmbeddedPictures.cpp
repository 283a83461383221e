/*
 * Walks a buffer from front to back and lists the offset and length of the pictures it can follow
 * to their end, without decoding a pixel. findEmbeddedPictures chooses a format by the leading
 * bytes and hands the position to jpegEnd, pngEnd, gifEnd or bmpEnd. Each gives the index just
 * past the picture, or nothing when a check fails; the scan then jumps to that index or moves on
 * by one byte. One EndMarkers object lives for the whole scan and carries its last search from one
 * JPEG candidate to the next.
 */
#include "readers/EmbeddedPictures.h"

#include <array>
#include <cstdint>
#include <optional>

namespace zel::readers {

namespace {

// An index past the end reads as 0, so the parsers can probe fixed header offsets without a bounds
// check of their own; a missing field then looks like a zero one.
uint8_t at(Bytes data, size_t index)
{
    return index < data.size() ? std::to_integer<uint8_t>(data[index]) : 0;
}

uint32_t big32(Bytes data, size_t index)
{
    // Each byte is widened before the shift: a plain uint8_t would become a signed int, and
    // shifting 0x80 or more by 24 would reach its sign bit.
    return uint32_t{at(data, index)} << 24 | uint32_t{at(data, index + 1)} << 16
        | uint32_t{at(data, index + 2)} << 8 | at(data, index + 3);
}

uint32_t little32(Bytes data, size_t index)
{
    return uint32_t{at(data, index + 3)} << 24 | uint32_t{at(data, index + 2)} << 16
        | uint32_t{at(data, index + 1)} << 8 | at(data, index);
}

uint16_t little16(Bytes data, size_t index)
{
    return static_cast<uint16_t>(at(data, index + 1) << 8 | at(data, index));
}

// The next end-of-image marker at or after `from`; remembered, so that many false starts before
// one marker cost one search together.
class EndMarkers
{
public:
    explicit EndMarkers(Bytes data)
        : data_(data)
    {
    }

    std::optional<size_t> next(size_t from)
    {
        if (searched_ && from <= found_)
            return found_ == data_.size() ? std::nullopt : std::optional(found_);
        size_t index = from;
        while (
            index + 1 < data_.size() && !(at(data_, index) == 0xff && at(data_, index + 1) == 0xd9))
            ++index;
        searched_ = true;
        found_ = index + 1 < data_.size() ? index : data_.size();
        return found_ == data_.size() ? std::nullopt : std::optional(found_);
    }

private:
    Bytes data_;
    bool searched_ = false;
    // Once a search has run, a value equal to the data's size means that no marker was found.
    size_t found_ = 0;
};

// A JPEG: markers with their lengths, a frame header and a scan, then entropy-coded data to the end
// marker.
std::optional<size_t> jpegEnd(Bytes data, size_t start, EndMarkers& ends)
{
    size_t index = start + 2;
    bool frame = false;
    bool table = false;
    // The limit bounds the work that one false start can cause.
    for (int markers = 0; markers < 512; ++markers) {
        if (at(data, index) != 0xff || index + 4 > data.size())
            return std::nullopt;
        const uint8_t marker = at(data, index + 1);
        const size_t length = size_t{at(data, index + 2)} << 8 | at(data, index + 3);
        // The length counts its own two bytes, so less than 2 is impossible; the segment must also
        // lie wholly inside the data.
        if (length < 2 || index + 2 + length > data.size())
            return std::nullopt;
        if ((marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8
                && marker != 0xcc)) {
            // The shortest frame header has one component: 8 + 3 * 1 = 11 bytes. With three
            // components the length must be exactly 17.
            if (length < 11 || (at(data, index + 4) != 8 && at(data, index + 4) != 12))
                return std::nullopt;
            const int height = at(data, index + 5) << 8 | at(data, index + 6);
            const int width = at(data, index + 7) << 8 | at(data, index + 8);
            const int components = at(data, index + 9);
            if (width == 0 || height == 0 || (components != 1 && components != 3 && components != 4)
                || length != 8 + 3 * size_t(components))
                return std::nullopt;
            frame = true;
        } else if (marker == 0xc4 || marker == 0xdb) {
            // Either a Huffman table (0xc4) or a quantisation table (0xdb) is enough to let a scan
            // follow.
            table = true;
        } else if (marker == 0xda) {
            if (!frame || !table)
                return std::nullopt;
            // Entropy-coded data has no length field, so its end has to be searched for, starting
            // after the scan header.
            auto end = ends.next(index + 2 + length);
            if (!end)
                return std::nullopt;
            return *end + 2;
        } else if (marker < 0xc0 || marker == 0xd8 || marker == 0xd9
            || (marker >= 0xd0 && marker <= 0xd7)) {
            // Restart, start and end markers carry no length, so reading one here as a segment
            // would take unrelated bytes for its size.
            return std::nullopt;
        }
        index += 2 + length;
    }
    return std::nullopt;
}

// The table-driven CRC that PNG uses, with the table built on the first call. The ASCII digits
// "123456789" give 0xcbf43926.
uint32_t crc32(Bytes data, size_t from, size_t count)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> values{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            values[n] = c;
        }
        return values;
    }();
    uint32_t c = 0xffffffffu;
    for (size_t i = from; i < from + count; ++i)
        c = table[(c ^ at(data, i)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// A PNG: chunks whose checksums hold, from the header chunk to the end chunk.
std::optional<size_t> pngEnd(Bytes data, size_t start)
{
    static constexpr std::array<uint8_t, 8> signature{0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    for (size_t i = 0; i < signature.size(); ++i)
        if (at(data, start + i) != signature[i])
            return std::nullopt;
    size_t index = start + 8;
    bool first = true;
    bool pixels = false;
    while (index + 12 <= data.size()) {
        const size_t length = big32(data, index);
        // The 12 bytes are the length, type and checksum fields. The loop condition guarantees
        // that they fit, so the subtraction cannot wrap.
        if (length > data.size() - index - 12)
            return std::nullopt;
        const uint32_t type = big32(data, index + 4);
        if (first && (type != 0x49484452 || length != 13)) // IHDR
            return std::nullopt;
        // The checksum covers the type and the data but not the length field, hence the start at
        // +4 and the 4 extra bytes.
        if (crc32(data, index + 4, length + 4) != big32(data, index + 8 + length))
            return std::nullopt;
        first = false;
        if (type == 0x49444154) // IDAT
            pixels = true;
        index += 12 + length;
        if (type == 0x49454e44) // IEND
            return pixels ? std::optional(index) : std::nullopt;
    }
    return std::nullopt;
}

// Walks data sub-blocks; the index after the terminating empty block.
std::optional<size_t> skipSubBlocks(Bytes data, size_t index)
{
    while (index < data.size()) {
        const size_t length = at(data, index);
        ++index;
        if (length == 0)
            return index;
        // This may step past the end; the loop then stops and the chain counts as cut off. With
        // the bytes 3, a, b, c, 0 from index 10, the result is 15.
        index += length;
    }
    return std::nullopt;
}

// A GIF: the screen, its colour table, then extensions and images to the trailer.
std::optional<size_t> gifEnd(Bytes data, size_t start)
{
    const auto text = [&](size_t i) { return static_cast<char>(at(data, start + i)); };
    if (!(text(0) == 'G' && text(1) == 'I' && text(2) == 'F' && text(3) == '8'
            && (text(4) == '7' || text(4) == '9') && text(5) == 'a'))
        return std::nullopt;
    if (little16(data, start + 6) == 0 || little16(data, start + 8) == 0)
        return std::nullopt;
    const uint8_t flags = at(data, start + 10);
    // The signature and screen descriptor take 13 bytes. The low three flag bits n mean 2 << n
    // colours of 3 bytes: n = 7 gives 256 colours, or 768 bytes.
    size_t index = start + 13 + ((flags & 0x80) ? 3 * (size_t{2} << (flags & 7)) : 0);
    bool image = false;
    while (index < data.size()) {
        const uint8_t block = at(data, index);
        // A trailer counts only after at least one image, so a bare header followed by 0x3b is
        // refused.
        if (block == 0x3b)
            return image ? std::optional(index + 1) : std::nullopt;
        if (block == 0x21) {
            // Skips the introducer and the label; what follows in an extension is a chain of
            // sub-blocks, whatever its kind.
            auto next = skipSubBlocks(data, index + 2);
            if (!next)
                return std::nullopt;
            index = *next;
        } else if (block == 0x2c) {
            if (little16(data, index + 5) == 0 || little16(data, index + 7) == 0)
                return std::nullopt;
            const uint8_t local = at(data, index + 9);
            index += 10 + ((local & 0x80) ? 3 * (size_t{2} << (local & 7)) : 0);
            // The code size sits after the 10-byte image descriptor and any local colour table.
            // Past the end it reads as 0 and is refused.
            const uint8_t codeSize = at(data, index);
            if (codeSize < 2 || codeSize > 11)
                return std::nullopt;
            auto next = skipSubBlocks(data, index + 1);
            if (!next)
                return std::nullopt;
            index = *next;
            image = true;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// A BMP: its file header and information header agree with each other and with the room left.
std::optional<size_t> bmpEnd(Bytes data, size_t start)
{
    if (at(data, start) != 'B' || at(data, start + 1) != 'M')
        return std::nullopt;
    const size_t size = little32(data, start + 2);
    const size_t pixels = little32(data, start + 10);
    const uint32_t header = little32(data, start + 14);
    // The four reserved bytes must be zero, and 26 is the 14-byte file header plus the smallest
    // information header of 12.
    if (little32(data, start + 6) != 0 || size > data.size() - start || size < 26)
        return std::nullopt;
    if (header != 12 && header != 40 && header != 52 && header != 56 && header != 108
        && header != 124)
        return std::nullopt;
    // The pixels may start neither inside the headers nor at or beyond the stated end.
    if (pixels < 14 + header || pixels >= size)
        return std::nullopt;
    int64_t width = 0;
    int64_t height = 0;
    unsigned planes = 0;
    unsigned bits = 0;
    if (header == 12) {
        width = little16(data, start + 18);
        height = little16(data, start + 20);
        planes = little16(data, start + 22);
        bits = little16(data, start + 24);
    } else {
        width = static_cast<int32_t>(little32(data, start + 18));
        height = static_cast<int32_t>(little32(data, start + 22));
        planes = little16(data, start + 26);
        bits = little16(data, start + 28);
        // A negative height marks rows stored from the top down. In 64 bits even the lowest 32-bit
        // value can be negated.
        if (height < 0)
            height = -height;
    }
    if (planes != 1 || width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    const uint32_t compression = header == 12 ? 0 : little32(data, start + 30);
    if (compression > 3)
        return std::nullopt;
    if (compression == 0) {
        // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 =
        // 16 bytes. Run-length data has no size that follows from its dimensions, so this test is
        // for compression 0 only.
        const uint64_t row = (uint64_t(width) * bits + 31) / 32 * 4;
        if (pixels + row * uint64_t(height) > size)
            return std::nullopt;
    }
    return start + size;
}

} // namespace

std::vector<EmbeddedPicture> findEmbeddedPictures(Bytes file)
{
    std::vector<EmbeddedPicture> found;
    EndMarkers ends(file);
    size_t index = 0;
    while (index + 4 <= file.size()) {
        const uint8_t first = at(file, index);
        std::optional<size_t> end;
        std::string_view coder;
        if (first == 0xff && at(file, index + 1) == 0xd8 && at(file, index + 2) == 0xff) {
            end = jpegEnd(file, index, ends);
            coder = "JPEG";
        } else if (first == 0x89) {
            end = pngEnd(file, index);
            coder = "PNG";
        } else if (first == 'G') {
            end = gifEnd(file, index);
            coder = "GIF";
        } else if (first == 'B') {
            end = bmpEnd(file, index);
            coder = "BMP";
        }
        if (end && *end > index) {
            // Jumping to the end keeps the finds from overlapping: a thumbnail inside an accepted
            // picture is not listed separately.
            found.push_back({coder, index, *end - index});
            index = *end;
        } else {
            // Only one byte is given up after a failed candidate, so a picture that begins inside
            // it is still tried.
            ++index;
        }
    }
    return found;
}

} // namespace zel::readers
