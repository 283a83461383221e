/*
 * Turns an uncompressed or bit-field BMP file into an RGBA raster and keeps its palette and bit
 * depth beside it. The reader goes through the file in order: file header, one of two kinds of
 * info header, optional channel masks, palette, then the pixel rows. Reads are checked in groups,
 * so values from the headers are used only after the check that follows them. Rows are turned the
 * right way up, and alpha is settled once the whole picture has been seen.
 */
#include "imaging/icons/Dib.h"

#include "base/ByteReader.h"

#include <bit>
#include <string>

namespace zel::icons {

namespace {

constexpr uint32_t uncompressed = 0;
constexpr uint32_t bitFields = 3;

// One channel of a 16- or 32-bit pixel through its mask, widened to 8 bits.
uint8_t channel(uint32_t pixel, uint32_t mask)
{
    // An empty mask would make `top` 0 and the division below impossible.
    if (mask == 0)
        return 0;
    // For mask 0x7C00 the shift is 10 and the width 5, so `top` is 31. A value of 16 becomes (16 *
    // 255 + 15) / 31 = 132, and 31 becomes 255.
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    const uint64_t value = (pixel & mask) >> shift;
    // A mask may take all 32 bits.
    const uint64_t top = (uint64_t{1} << width) - 1;
    return uint8_t((value * 255 + top / 2) / top);
}

} // namespace

uint32_t dibRowBytes(uint32_t width, uint32_t bitCount)
{
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4 = 12
    // bytes. The product is formed in 64 bits so that it cannot wrap.
    return uint32_t((uint64_t(width) * bitCount + 31) / 32 * 4);
}

uint32_t dibColorCount(uint32_t bitCount, uint32_t colorsUsed)
{
    // A count of 0 in the header stands for the full palette of that depth.
    if (colorsUsed != 0)
        return colorsUsed;
    return bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
}

Result<DibPicture> readBmp(Bytes file)
{
    ByteReader in(file);
    if (!in.expect("BM"))
        return fail("not a BMP file");
    in.skip(8);
    const uint32_t bitsOffset = in.u32le();
    const uint32_t headerSize = in.u32le();
    int64_t width = 0;
    int64_t height = 0;
    uint32_t bitCount = 0;
    uint32_t compression = uncompressed;
    uint32_t colorsUsed = 0;
    uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    // The 12-byte header has 16-bit sizes and no compression field, and its palette entries take 3
    // bytes instead of 4.
    if (headerSize == 12) {
        width = in.u16le();
        height = in.s16le();
        in.skip(2);
        bitCount = in.u16le();
    } else if (headerSize >= 40 && headerSize <= 124) {
        width = in.s32le();
        height = in.s32le();
        in.skip(2);
        bitCount = in.u16le();
        compression = in.u32le();
        in.skip(12);
        colorsUsed = in.u32le();
        in.skip(4);
        if (headerSize >= 52 || compression == bitFields) {
            masks[0] = in.u32le();
            masks[1] = in.u32le();
            masks[2] = in.u32le();
            masks[3] = headerSize >= 56 ? in.u32le() : 0;
        }
        // Goes to the palette whatever was read so far. After a 40-byte header with bit fields the
        // three masks lie in between: 14 + 40 + 12 = 66.
        in.seek(14 + headerSize + (headerSize == 40 && compression == bitFields ? 12 : 0));
    } else {
        return fail("a BMP header of " + std::to_string(headerSize) + " bytes is unknown");
    }
    if (!in.ok())
        return fail("the BMP file is cut short");
    if (compression != uncompressed && compression != bitFields)
        return fail("compressed BMP files are not read here");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24
        && bitCount != 32)
        return fail("a BMP of " + std::to_string(bitCount) + " bits a pixel is unknown");
    // Plain 16-bit pixels are 5-5-5, whatever colour masks a longer header held.
    if (bitCount == 16 && compression == uncompressed) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    // A negative height marks rows stored from the top. Being 64 bits wide, even the lowest 32-bit
    // value can be negated.
    const bool topDown = height < 0;
    height = topDown ? -height : height;

    DibPicture picture;
    picture.bitCount = int(bitCount);
    const uint32_t colours = bitCount <= 8 ? dibColorCount(bitCount, colorsUsed) : 0;
    if (colours > 256)
        return fail("the BMP colour table is too large");
    const int entryBytes = headerSize == 12 ? 3 : 4;
    for (uint32_t index = 0; index < colours; ++index) {
        const uint8_t blue = in.u8();
        const uint8_t green = in.u8();
        const uint8_t red = in.u8();
        if (entryBytes == 4)
            in.u8();
        picture.palette.push_back({red, green, blue, 255});
    }
    if (!in.ok())
        return fail("the BMP colour table is cut short");

    auto pixels = Raster::create(width, height, PixelKind::Rgba8);
    if (!pixels)
        return fail(pixels.error());
    const uint32_t rowBytes = dibRowBytes(uint32_t(width), bitCount);
    // An offset of 0 leaves the reader right behind the palette.
    if (bitsOffset != 0)
        in.seek(bitsOffset);
    const Bytes bits = in.bytes(size_t(rowBytes) * size_t(height));
    if (!in.ok())
        return fail("the BMP pixels are cut short");
    bool anyAlpha = false;
    for (int64_t row = 0; row < height; ++row) {
        const Bytes line = bits.subspan(size_t(row) * rowBytes, rowBytes);
        const int y = int(topDown ? row : height - 1 - row);
        for (int x = 0; x < width; ++x) {
            auto byteAt = [&](size_t index) { return std::to_integer<uint32_t>(line[index]); };
            Rgba colour;
            if (bitCount <= 8) {
                const uint32_t perByte = 8 / bitCount;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                const uint32_t shift = 8 - bitCount * (1 + uint32_t(x) % perByte);
                const uint32_t index
                    = (byteAt(size_t(x) / perByte) >> shift) & ((1u << bitCount) - 1);
                // An index beyond a short palette gives opaque black.
                colour
                    = index < picture.palette.size() ? picture.palette[index] : Rgba{0, 0, 0, 255};
            } else if (bitCount == 24) {
                colour = {uint8_t(byteAt(size_t(x) * 3 + 2)), uint8_t(byteAt(size_t(x) * 3 + 1)),
                    uint8_t(byteAt(size_t(x) * 3)), 255};
            } else {
                const size_t bytes = bitCount / 8;
                uint32_t value = 0;
                for (size_t index = 0; index < bytes; ++index)
                    value |= byteAt(size_t(x) * bytes + index) << (8 * index);
                colour = {channel(value, masks[0]), channel(value, masks[1]),
                    channel(value, masks[2]), masks[3] ? channel(value, masks[3]) : uint8_t(255)};
                // No alpha mask exists in this case, so the fourth byte is taken as alpha for now.
                // One non-zero byte anywhere keeps all of them, zeros included.
                if (bitCount == 32 && compression == uncompressed && headerSize < 56) {
                    colour.alpha = uint8_t(value >> 24);
                    anyAlpha = anyAlpha || colour.alpha != 0;
                }
            }
            pixels->setPixel(x, y, colour);
        }
    }
    // Plain 32-bit files usually leave the fourth byte zero: those pixels are opaque.
    if (bitCount == 32 && compression == uncompressed && headerSize < 56 && !anyAlpha)
        for (int y = 0; y < pixels->height(); ++y)
            for (int x = 0; x < pixels->width(); ++x)
                pixels->row(y)[size_t(x) * 4 + 3] = 255;
    picture.pixels = std::move(*pixels);
    return picture;
}

} // namespace zel::icons
