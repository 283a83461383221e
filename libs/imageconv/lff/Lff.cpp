/*
 * Reads tiled pictures into an RGB raster and writes a picture as one uncompressed tile. read
 * checks the header, loads the tile offsets and has readLine unpack one tile line at a time into
 * 32-bit values, which it then places in the picture. The byte order found from the first four
 * bytes applies to the header's 16-bit numbers; the tile table and the run words are read least
 * significant byte first in either case. A tile that ends too early fails the whole read.
 */
#include "imageconv/lff/Lff.h"

#include "base/ByteReader.h"
#include "imageconv/frame/Frame.h"

#include <bit>
#include <vector>

namespace zel::imageconv::lff {

namespace {

constexpr uint32_t magic = 0xE880;
constexpr int bitmapStorage = 256;
constexpr size_t blockSize = 1024;

// lineBytes matters for bitmap storage alone. storage is 256 for a bitmap and otherwise a mask of
// channels; encoding 0 stands for runs and 2 for raw pixels.
struct Header
{
    int lineBytes = 0;
    int height = 0;
    int width = 0;
    int tileHeight = 0;
    int tileWidth = 0;
    int storage = 0;
    int encoding = 0;
};

Result<Header> readHeader(Bytes file)
{
    ByteReader probe(file);
    // Read least significant byte first, the bytes 80 E8 00 00 give the magic itself and 00 00 E8
    // 80 give 0x80E80000, which settles the order of the header numbers.
    const uint32_t first = probe.u32le();
    bool bigEndian;
    if (first == magic)
        bigEndian = false;
    else if (first == 0x80E80000u)
        bigEndian = true;
    else
        return fail("not an LFF picture");
    const auto number = [&](size_t offset) -> int {
        ByteReader in(file);
        in.seek(offset);
        return bigEndian ? in.u16be() : in.u16le();
    };
    // The last field read below ends before byte 428, so this one test covers them all.
    if (file.size() < 512)
        return fail("the LFF picture ends inside its header");
    Header header;
    header.lineBytes = number(256);
    header.height = number(416);
    header.width = number(418);
    header.tileHeight = number(420);
    header.tileWidth = number(422);
    header.storage = number(424);
    header.encoding = number(426);
    if (header.encoding != 0 && header.encoding != 2)
        return fail("LFF encoding " + std::to_string(header.encoding) + " is not known");
    // read divides by both tile sides, so neither may be 0.
    if (header.tileWidth <= 0 || header.tileHeight <= 0)
        return fail("the LFF picture has no tiles");
    return header;
}

int channelsOf(int storage)
{
    // Each of the low four bits that is set adds a channel: 14 is 1110 in binary and gives 3.
    return std::popcount(unsigned(storage & 15));
}

// Reads one line of a tile into `line` as 32-bit pixel values.
Status readLine(ByteReader& in, const Header& header, int channels, std::vector<uint32_t>& line)
{
    // The first byte goes into the lowest 8 bits, where read looks for red; green and blue follow
    // above it. A fourth channel lands in the top 8 bits, which read does not draw.
    const auto pixel = [&]() {
        uint32_t value = 0;
        for (int channel = 0; channel < channels; ++channel)
            value |= uint32_t(in.u8()) << (8 * channel);
        return value;
    };
    const int width = header.tileWidth;
    if (header.storage == bitmapStorage) {
        const Bytes bytes = in.bytes(size_t(header.lineBytes));
        for (int x = 0; x < width; ++x) {
            const size_t index = size_t(x / 8);
            // The lowest bit is the leftmost pixel: x = 10 is bit 2 of byte 1. Pixels past the
            // line's bytes come out black.
            const bool white
                = index < bytes.size() && ((std::to_integer<int>(bytes[index]) >> (x % 8)) & 1);
            line[size_t(x)] = white ? 0xFFFFFF : 0;
        }
        return in.ok() ? ok() : fail("the LFF picture ends inside a tile");
    }
    if (header.encoding == 2) {
        for (int x = 0; x < width; ++x)
            line[size_t(x)] = pixel();
        return in.ok() ? ok() : fail("the LFF picture ends inside a tile");
    }
    int x = 0;
    while (x < width) {
        const int word = in.u16le();
        if (!in.ok())
            return fail("the LFF picture ends inside a tile");
        // The top four bits are the kind and the other twelve a count less one: 0x2003 is kind 2
        // with 4 entries.
        const int type = word >> 12;
        const int count = (word & 0xFFF) + 1;
        if (type == 0) {
            // Skips to the next block of 1024 bytes: position 2050 moves to 3072, while 2048 stays
            // where it is.
            in.seek((in.position() + blockSize - 1) / blockSize * blockSize);
        } else if (type == 1) {
            for (int index = 0; index < count; ++index) {
                const uint32_t value = pixel();
                // Pixels beyond the end of the line are still read, so that the reader arrives at
                // the next word, but they are dropped.
                if (x < width)
                    line[size_t(x++)] = value;
            }
        } else if (type == 2) {
            for (int index = 0; index < count; ++index) {
                // Stored as one less than the number of copies, which is thus 1 to 256.
                const int copies = in.u8() + 1;
                const uint32_t value = pixel();
                for (int copy = 0; copy < copies && x < width; ++copy)
                    line[size_t(x++)] = value;
            }
        }
        if (!in.ok())
            return fail("the LFF picture ends inside a tile");
    }
    return ok();
}

} // namespace

Result<Raster> read(Bytes file)
{
    auto parsed = readHeader(file);
    if (!parsed)
        return fail(parsed.error());
    const Header& header = *parsed;
    // The low four bits of 256 are clear, so channelsOf would give 0 for a bitmap and the test
    // below would turn it away.
    const int channels = header.storage == bitmapStorage ? 3 : channelsOf(header.storage);
    if (channels < 1 || channels > 4)
        return fail("the LFF picture's channels are not known");
    auto created = Raster::create(header.width, header.height, PixelKind::Rgb8);
    if (!created)
        return created;
    Raster picture = std::move(*created);
    // Rounding down keeps the tiles inside the picture: a height of 100 with tiles of 32 gives 3
    // tile rows, or 96 lines.
    const int tileRows = header.height / header.tileHeight;
    const int tileColumns = header.width / header.tileWidth;
    ByteReader table(file);
    table.seek(512);
    std::vector<uint32_t> offsets;
    for (int tile = 0; tile < tileRows * tileColumns; ++tile) {
        // A table entry takes eight bytes; the first four are the offset, and the other four are
        // passed over.
        offsets.push_back(table.u32le());
        table.u32le();
    }
    if (!table.ok())
        return fail("the LFF picture ends inside its tile table");
    std::vector<uint32_t> line(size_t(header.tileWidth));
    for (int tileRow = 0; tileRow < tileRows; ++tileRow)
        for (int tileColumn = 0; tileColumn < tileColumns; ++tileColumn) {
            ByteReader in(file);
            // Offsets count from the start of the file. One reader serves the whole tile, because
            // a line begins where the one before it ended.
            in.seek(offsets[size_t(tileRow * tileColumns + tileColumn)]);
            if (!in.ok())
                return fail("an LFF tile lies outside the file");
            for (int k = 0; k < header.tileHeight; ++k) {
                if (auto read = readLine(in, header, channels, line); !read)
                    return fail(read.error());
                auto row = picture.row(tileRow * header.tileHeight + k);
                for (int x = 0; x < header.tileWidth; ++x) {
                    const size_t at = size_t(tileColumn * header.tileWidth + x) * 3;
                    const uint32_t value = line[size_t(x)];
                    row[at] = uint8_t(value);
                    row[at + 1] = uint8_t(value >> 8);
                    row[at + 2] = uint8_t(value >> 16);
                }
            }
        }
    return picture;
}

Result<ByteBuffer> write(const Raster& picture, std::string_view label)
{
    if (auto fits = checkSixteenBitSize(picture, "LFF"); !fits)
        return fail(fits.error());
    // Header, tile table and padding take up this first block, where bytes not set below stay 0;
    // the pixels are appended behind it.
    ByteBuffer out(blockSize, std::byte(0));
    // Writes the most significant byte first, so the magic becomes 00 00 E8 80, which readHeader
    // recognises as that order.
    const auto put = [&out](size_t offset, uint32_t value, int bytes) {
        for (int index = 0; index < bytes; ++index)
            out[offset + size_t(index)] = std::byte(value >> (8 * (bytes - 1 - index)) & 0xFF);
    };
    put(0, magic, 4);
    put(4, 1, 2);
    // From byte 6 on, 245 characters end at byte 250, clear of the field at 256.
    const std::string_view name = label.substr(0, 245);
    std::copy(name.begin(), name.end(), reinterpret_cast<char*>(out.data()) + 6);
    put(416, uint32_t(picture.height()), 2);
    put(418, uint32_t(picture.width()), 2);
    // The tile is as large as the picture, so the table needs a single entry.
    put(420, uint32_t(picture.height()), 2);
    put(422, uint32_t(picture.width()), 2);
    put(424, 14, 2);
    put(426, 2, 2);
    put(428, uint32_t(blockSize), 2);
    // The tile table: least significant byte first.
    out[512] = std::byte(0x00);
    // With the zeroes around it this makes 00 04 00 00, offset 1024, where the pixels start.
    out[513] = std::byte(0x04);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Rgba colour = picture.pixel(x, y);
            for (const uint8_t sample : {colour.red, colour.green, colour.blue})
                out.push_back(std::byte(sample));
        }
    return out;
}

} // namespace zel::imageconv::lff
