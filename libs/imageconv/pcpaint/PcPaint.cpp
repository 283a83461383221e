/*
 * Decodes two unrelated bitmap families into a Raster and encodes one of them. The Psion pair
 * shares psionRowBytes, so reader and writer agree on row padding, and both keep the leftmost
 * pixel in the lowest bit. The PC Paint reader goes from header to optional palette to run-length
 * blocks, gathers the whole picture in one flat buffer and only then turns the rows over.
 * readGrasp finds the start of such a picture and hands the rest of the file to readPcPaint.
 */
#include "imageconv/pcpaint/PcPaint.h"

#include "base/ByteReader.h"
#include "base/DecodeScope.h"
#include "imageconv/frame/Frame.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zel::imageconv::pcpaint {

// Each byte enters at the top of the register and is shifted out bit by bit. The single byte 0x01
// starts as 0x0100, reaches 0x8000 after seven shifts, and the eighth turns it into 0x1021. Empty
// data gives 0.
uint16_t psionChecksum(Bytes data)
{
    uint16_t crc = 0;
    for (const std::byte value : data) {
        crc ^= uint16_t(std::to_integer<uint16_t>(value) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = uint16_t(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

namespace {

// Rows are padded to whole 16-bit words: a width of 17 needs 3 bytes and takes 4, a width of 8
// needs 1 and takes 2.
size_t psionRowBytes(int width)
{
    const size_t bytes = size_t((width + 7) / 8);
    return bytes + (bytes % 2);
}

} // namespace

Result<Raster> readPsion(Bytes file)
{
    ByteReader in(file);
    if (!in.expect(std::string_view("PIC\xDC", 4)))
        return fail("not a Psion picture");
    in.skip(2);
    const int count = in.u16le();
    in.skip(2); // checksum
    const int width = in.u16le();
    const int height = in.u16le();
    const size_t size = in.u16le();
    if (!in.ok() || count < 1)
        return fail("the Psion picture has no bitmap");
    // The bitmap is uncompressed, eight pixels a byte in rows of whole words.
    const size_t held = std::min(size, file.size() - std::min(file.size(), 8 + 12 * size_t(count)));
    // Checked before the raster is created, so a header that claims more rows than its bytes can
    // fill is refused first.
    if (width > 0 && psionRowBytes(width) * size_t(height) > held)
        return fail(Raster::claimTooLarge(width, height, held).error());
    auto created = Raster::create(width, height, PixelKind::Bit);
    if (!created)
        return created;
    Raster picture = std::move(*created);
    // The pixel data is taken from directly behind the 8-byte header and the 12-byte entries; the
    // offset stored in an entry is not consulted.
    in.seek(8 + 12 * size_t(count));
    const Bytes data = in.bytes(std::min(size, psionRowBytes(width) * size_t(height)));
    if (!in.ok())
        return fail("the Psion picture ends inside its bitmap");
    const size_t rowBytes = psionRowBytes(width);
    // The bitmaps after the first are not drawn, but a file that ends before them was cut off,
    // and a first bitmap smaller than its rows leaves them blank.
    size_t end = 8 + 12 * size_t(count);
    for (int entry = 0; entry < count; ++entry) {
        ByteReader sizes(file.subspan(std::min(file.size(), 8 + 12 * size_t(entry) + 6)));
        end += sizes.u16le();
    }
    if (end > file.size() || size < rowBytes * size_t(height))
        DecodeScope::noteDamage("the Psion picture ends before its bitmaps do");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t index = size_t(y) * rowBytes + size_t(x / 8);
            if (index < data.size())
                picture.row(y)[size_t(x)] = (std::to_integer<uint8_t>(data[index]) >> (x % 8)) & 1;
        }
    return picture;
}

Result<ByteBuffer> writePsion(const Raster& source)
{
    if (auto fits = checkSixteenBitSize(source, "Psion PIC"); !fits)
        return fail(fits.error());
    const bool bitmap = source.kind() == PixelKind::Bit;
    const size_t rowBytes = psionRowBytes(source.width());
    const size_t size = rowBytes * size_t(source.height());
    // The size is a 16-bit field in the entry: 1024 x 511 pixels take 65408 bytes and fit, 1024 x
    // 512 take 65536 and do not.
    if (size > 65535)
        return fail("a Psion bitmap holds at most 65535 bytes");
    std::vector<ByteBuffer> bitmaps(bitmap ? 1 : 2, ByteBuffer(size, std::byte(0)));
    const Raster grey = bitmap ? source : asGray(source);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const size_t index = size_t(y) * rowBytes + size_t(x / 8);
            const std::byte bit{uint8_t(1 << (x % 8))};
            if (bitmap) {
                if (source.row(y)[size_t(x)])
                    bitmaps[0][index] |= bit;
                continue;
            }
            // Dark samples go to the first bitmap, middle ones to the second and light ones to
            // neither. The integer limits are 63 and 191, so 62 is black, 63 and 190 are grey and
            // 191 stays white.
            const int sample = grey.row(y)[size_t(x)];
            if (sample < 255 / 4)
                bitmaps[0][index] |= bit;
            else if (sample < 3 * 255 / 4)
                bitmaps[1][index] |= bit;
        }
    // The literal is split because a hex escape takes in as many hex digits as follow it; joined,
    // the two zeros would become part of the escape.
    ByteBuffer out = toBuffer(std::string_view("PIC\xDC"
                                               "00",
        6));
    appendU16le(out, uint32_t(bitmaps.size()));
    for (size_t index = 0; index < bitmaps.size(); ++index) {
        appendU16le(out, psionChecksum(asBytes(bitmaps[index])));
        appendU16le(out, uint32_t(source.width()));
        appendU16le(out, uint32_t(source.height()));
        appendU16le(out, uint32_t(size));
        const uint32_t offset = index == 0 ? 12 : uint32_t(size);
        appendU16le(out, offset & 0xFFFF);
        appendU16le(out, offset >> 16);
    }
    for (const ByteBuffer& data : bitmaps)
        append(out, asBytes(data));
    return out;
}

Result<Raster> readPcPaint(Bytes file)
{
    ByteReader in(file);
    if (in.u16le() != 0x1234)
        return fail("not a PC Paint picture");
    const int width = in.u16le();
    const int height = in.u16le();
    in.skip(4);
    const int bits = in.u8();
    in.skip(2);
    const int flags = in.u8();
    in.skip(1);
    // Byte 15 set: two more bytes follow the 17-byte header.
    in.skip(in.u8() != 0 ? 3 : 1);
    if (!in.ok())
        return fail("the PC Paint picture ends inside its header");
    if (bits != 1 && bits != 8)
        return fail(
            "PC Paint pictures of " + std::to_string(bits) + " bits a pixel are not supported");
    std::array<Rgba, 256> palette;
    for (int index = 0; index < 256; ++index)
        palette[size_t(index)] = Rgba{uint8_t(index), uint8_t(index), uint8_t(index), 255};
    // The palette has to be read even for a 1-bit picture, which does not use it, or the block
    // count would be taken from palette bytes. Components are scaled by four, so 63 becomes 252.
    if (flags & 4)
        for (Rgba& colour : palette) {
            colour.red = uint8_t(in.u8() * 4);
            colour.green = uint8_t(in.u8() * 4);
            colour.blue = uint8_t(in.u8() * 4);
        }
    int blocks = in.u16le();
    auto created = Raster::create(width, height, bits == 8 ? PixelKind::Rgb8 : PixelKind::Bit);
    if (!created)
        return created;
    const size_t rowBytes = bits == 8 ? size_t(width) : size_t(width) / 8;
    const size_t total = rowBytes * size_t(height);
    std::vector<uint8_t> data;
    data.reserve(total);
    while (data.size() < total) {
        if (blocks-- <= 0 || !in.ok())
            return fail("the PC Paint picture ends before its last row");
        const size_t blockSize = in.u16le();
        in.skip(2);
        const uint8_t marker = in.u8();
        // The size counts the 5-byte head itself; without this test the subtraction below would
        // wrap to a huge length.
        if (blockSize < 5)
            return fail("a PC Paint block is shorter than its head");
        ByteReader block(in.bytes(blockSize - 5));
        if (!in.ok())
            return fail("the PC Paint picture ends inside a block");
        while (!block.atEnd() && data.size() < total) {
            const uint8_t byte = block.u8();
            if (byte != marker) {
                data.push_back(byte);
                continue;
            }
            // A run is marker, count, value, and a count of 0 announces a 16-bit one. With marker
            // 0xF0, F0 05 07 adds five bytes of 07 and F0 00 2C 01 07 adds 300.
            size_t count = block.u8();
            if (count == 0)
                count = block.u16le();
            const uint8_t value = block.u8();
            if (!block.ok())
                return fail("a PC Paint run passes the end of its block");
            data.insert(data.end(), std::min(count, total - data.size()), value);
        }
    }
    Raster picture = std::move(*created);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom first: with three rows, y = 0 takes stored row 2.
        const uint8_t* stored = data.data() + size_t(height - 1 - y) * rowBytes;
        auto row = picture.row(y);
        for (int x = 0; x < width; ++x) {
            if (bits == 8) {
                const Rgba colour = palette[stored[x]];
                row[size_t(x) * 3] = colour.red;
                row[size_t(x) * 3 + 1] = colour.green;
                row[size_t(x) * 3 + 2] = colour.blue;
            } else if (size_t(x / 8) < rowBytes) {
                // A set bit is white in a PC Paint bitmap.
                row[size_t(x)] = ((stored[x / 8] >> (7 - x % 8)) & 1) ? 0 : 1;
            }
        }
    }
    return picture;
}

Result<Raster> readGrasp(Bytes file)
{
    const std::string_view text = asText(file.first(std::min<size_t>(file.size(), 10000)));
    // These bytes are 0x1234 in little-endian order, the mark that readPcPaint tests first. The
    // first match decides; no later one is tried.
    const size_t start = text.find("\x34\x12");
    if (start == std::string_view::npos)
        return fail("the GRASP library holds no PC Paint picture");
    return readPcPaint(file.subspan(start));
}

} // namespace zel::imageconv::pcpaint
