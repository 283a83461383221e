/*
 * Reads GD2 pictures into an Rgba8 Raster and writes a Raster as a PNG file. read takes the
 * big-endian header fields strictly in order, then the chunk table if the data is compressed, then
 * the palette, and fills the picture chunk by chunk. Compressed chunks are found through the
 * table, while raw ones simply follow the header in the same ByteReader, so each header byte must
 * be consumed even if unused. writePng does not depend on read; it deflates the rows as one stream
 * and frames them with chunk.
 */
#include "imageconv/gd2/Gd2.h"

#include "base/ByteReader.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <vector>

namespace zel::imageconv::gd2 {

namespace {

// The order matters: read checks the range from first to last and takes values from TrueColourRaw
// up as true colour.
enum Format
{
    PaletteRaw = 1,
    PaletteCompressed = 2,
    TrueColourRaw = 3,
    TrueColourCompressed = 4,
};

uint8_t alphaOf(int gdAlpha)
{
    gdAlpha = std::min(gdAlpha & 0x7F, 127);
    // gd counts from 0 for opaque to 127 for transparent. Repeating the top bit stretches 7 bits
    // to 8 before the inversion: 0 gives 255, 64 gives 126, 127 gives 0.
    return uint8_t(255 - ((gdAlpha << 1) + (gdAlpha >> 6)));
}

Result<ByteBuffer> inflated(Bytes data, size_t size)
{
    ByteBuffer out(size);
    uLongf length = uLongf(size);
    const int result = uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
        reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()));
    // `length` comes back as the number of bytes produced; a short chunk would otherwise leave
    // zeros in the rest of the buffer.
    if (result != Z_OK || length != size)
        return fail("a GD2 chunk does not decompress");
    return out;
}

} // namespace

Result<Raster> read(Bytes file)
{
    ByteReader in(file);
    // The explicit length keeps the zero byte in the comparison.
    if (!in.expect(std::string_view("gd2\0", 4)))
        return fail("not a GD2 picture");
    const int version = in.u16be();
    const int width = in.u16be();
    const int height = in.u16be();
    const int chunkSize = in.u16be();
    const int format = in.u16be();
    const int chunkColumns = in.u16be();
    const int chunkRows = in.u16be();
    if (!in.ok() || version < 1 || version > 2 || format < PaletteRaw
        || format > TrueColourCompressed)
        return fail("the GD2 header is damaged");
    // The chunk grid may be larger than the picture but not smaller. The products are 64-bit,
    // since two 16-bit factors can exceed an int.
    if (chunkSize < 1 || chunkColumns < 1 || chunkRows < 1
        || int64_t(chunkColumns) * chunkSize < width || int64_t(chunkRows) * chunkSize < height)
        return fail("the GD2 chunks do not cover the picture");
    const bool compressed = format == PaletteCompressed || format == TrueColourCompressed;
    struct Chunk
    {
        uint32_t offset, size;
    };
    std::vector<Chunk> chunks;
    if (compressed)
        for (int index = 0; index < chunkColumns * chunkRows; ++index) {
            const uint32_t offset = in.u32be();
            chunks.push_back({offset, in.u32be()});
        }
    // Version 2 states this in a byte of its own, which must be read here to keep the position
    // right; version 1 implies it by the format.
    const bool trueColour = version == 2 ? in.u8() != 0 : format >= TrueColourRaw;
    std::array<Rgba, 256> palette{};
    if (!trueColour) {
        in.u16be(); // colours used
        in.u32be(); // transparent colour
        // The file holds 256 entries of four bytes, however many colours are used.
        for (Rgba& colour : palette) {
            colour.red = in.u8();
            colour.green = in.u8();
            colour.blue = in.u8();
            colour.alpha = alphaOf(in.u8());
        }
    } else {
        // Unused, but raw pixels would start four bytes early if it were not read.
        in.u32be();
    }
    if (!in.ok())
        return fail("the GD2 picture ends inside its header");
    auto created = Raster::create(width, height, PixelKind::Rgba8);
    if (!created)
        return created;
    Raster picture = std::move(*created);
    const size_t pixelBytes = trueColour ? 4 : 1;
    for (int chunkRow = 0; chunkRow < chunkRows; ++chunkRow)
        for (int chunkColumn = 0; chunkColumn < chunkColumns; ++chunkColumn) {
            const int left = chunkColumn * chunkSize;
            const int top = chunkRow * chunkSize;
            // Chunks at the right and bottom edges are cut: with a width of 100 and chunks of 64,
            // the second column is 36 pixels wide.
            const int right = std::min(left + chunkSize, width);
            const int bottom = std::min(top + chunkSize, height);
            // A chunk wholly outside the picture has no pixels and takes no bytes from raw data.
            if (right <= left || bottom <= top)
                continue;
            const size_t needed = size_t(right - left) * size_t(bottom - top) * pixelBytes;
            // Owns what `data` views in the compressed case, so it must outlive the pixel loop.
            ByteBuffer unpacked;
            Bytes data;
            if (compressed) {
                const Chunk& chunk = chunks[size_t(chunkRow * chunkColumns + chunkColumn)];
                // Comparing the offset first keeps the subtraction from wrapping around.
                if (chunk.offset > file.size() || chunk.size > file.size() - chunk.offset)
                    return fail("a GD2 chunk lies outside the file");
                auto bytes = inflated(file.subspan(chunk.offset, chunk.size), needed);
                if (!bytes)
                    return fail(bytes.error());
                unpacked = std::move(*bytes);
                data = asBytes(unpacked);
            } else {
                data = in.bytes(needed);
                if (!in.ok())
                    return fail("the GD2 picture ends inside a chunk");
            }
            ByteReader pixels(data);
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) {
                    if (trueColour) {
                        // Alpha is in the top byte: 0x00FF8000 is red 255, green 128, blue 0 and
                        // fully opaque.
                        const uint32_t value = pixels.u32be();
                        picture.setPixel(x, y,
                            {uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value),
                                alphaOf(int(value >> 24))});
                    } else {
                        // A byte index cannot exceed the 256 entries.
                        picture.setPixel(x, y, palette[pixels.u8()]);
                    }
                }
        }
    return picture;
}

namespace {

void chunk(ByteBuffer& out, const char* type, const ByteBuffer& data)
{
    appendU32be(out, uint32_t(data.size()));
    // The checksum covers type and data but not the length, so it starts here.
    const size_t start = out.size();
    append(out, asBytes(std::string_view(type, 4)));
    append(out, asBytes(data));
    const uLong crc
        = crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), uInt(out.size() - start));
    appendU32be(out, uint32_t(crc));
}

} // namespace

Result<ByteBuffer> writePng(const Raster& source)
{
    // The header below promises four channels of 8 bits.
    const Raster picture = source.kind() == PixelKind::Rgba8 ? source : source.toRgba8();
    ByteBuffer raw;
    raw.reserve((picture.rowBytes() + 1) * size_t(picture.height()));
    for (int y = 0; y < picture.height(); ++y) {
        raw.push_back(std::byte(0)); // no filter
        const auto row = picture.row(y);
        append(raw, std::as_bytes(row));
    }
    // The worst case for the buffer; compress2 replaces it with the real size, to which `packed`
    // is then cut.
    uLongf packedSize = compressBound(uLong(raw.size()));
    ByteBuffer packed(packedSize);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return fail("the PNG data could not be compressed");
    packed.resize(packedSize);
    ByteBuffer out = toBuffer(std::string_view("\x89PNG\r\n\x1A\n", 8));
    ByteBuffer header;
    appendU32be(header, uint32_t(picture.width()));
    appendU32be(header, uint32_t(picture.height()));
    // Bit depth 8, colour type 6 (RGBA), then the standard compression and filter methods and no
    // interlacing.
    for (const int byte : {8, 6, 0, 0, 0})
        header.push_back(std::byte(byte));
    // PNG requires IHDR first and IEND last.
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

} // namespace zel::imageconv::gd2
