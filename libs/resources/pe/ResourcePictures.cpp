/*
 * Checks the headers of icon, cursor and bitmap resources and puts a file header in front of the
 * image bytes; no pixels are decoded. Bitmaps go through readBitmapLayout, which readIconBitmap
 * narrows for icons, while PNG streams go to pngFacts. iconImageFacts chooses between the two, and
 * the cursor functions reuse it after stepping over the hot spot. iconFile and cursorFile end in
 * oneImageFile, whereas bitmapFile writes its own header. The functions share no state, and a
 * failed check returns an error before output is built.
 */
#include "resources/pe/ResourcePictures.h"

#include "base/ByteReader.h"

#include <algorithm>

namespace zel::resources {

namespace {

constexpr std::string_view pngSignature("\x89PNG\r\n\x1a\n", 8);

bool isPng(Bytes image)
{
    return asText(image).starts_with(pngSignature);
}

// The layout of a device-independent bitmap: its header, colour masks and palette, and the rows.
struct BitmapLayout
{
    uint32_t headerSize = 0;
    int width = 0;
    int height = 0; // as stored; negative for rows top first
    int planes = 0;
    int bitCount = 0;
    uint32_t compression = 0;
    uint32_t maskBytes = 0;
    uint32_t paletteBytes = 0;

    // With a 40-byte header, no masks and 256 colours of four bytes, the rows start at 40 + 0 +
    // 1024 = 1064.
    uint64_t pixelOffset() const { return uint64_t(headerSize) + maskBytes + paletteBytes; }
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, and (120 +
    // 31) / 32 * 4 gives 16 bytes.
    uint64_t rowBytes() const { return (uint64_t(width) * uint64_t(bitCount) + 31) / 32 * 4; }
};

Result<BitmapLayout> readBitmapLayout(Bytes bitmap)
{
    ByteReader in(bitmap);
    BitmapLayout layout;
    layout.headerSize = in.u32le();
    uint32_t coloursUsed = 0;
    int paletteEntry = 4;
    // The 12-byte header has 16-bit sizes, three-byte palette entries and no count of colours, so
    // the palette length follows from the bit count alone.
    if (layout.headerSize == 12) {
        layout.width = in.u16le();
        layout.height = in.s16le();
        layout.planes = in.u16le();
        layout.bitCount = in.u16le();
        paletteEntry = 3;
    } else if (layout.headerSize >= 40 && layout.headerSize <= 124) {
        layout.width = in.s32le();
        layout.height = in.s32le();
        layout.planes = in.u16le();
        layout.bitCount = in.u16le();
        layout.compression = in.u32le();
        // Steps over the image size and the two resolution fields to reach the number of colours
        // used.
        in.skip(12);
        coloursUsed = in.u32le();
        // Bit-field masks follow the short header; the longer headers hold them inside.
        if (layout.headerSize == 40 && layout.compression == 3)
            layout.maskBytes = 12;
        else if (layout.headerSize == 40 && layout.compression == 6)
            layout.maskBytes = 16;
    } else {
        return fail("the bitmap header has an unknown size");
    }
    // At most 36 bytes of the header have been read here, so the length it claims, up to 124, is
    // compared with the data as well.
    if (!in.ok() || layout.headerSize > bitmap.size())
        return fail("the bitmap header is cut short");
    const int height = layout.height < 0 ? -layout.height : layout.height;
    if (layout.width <= 0 || height <= 0 || layout.width > 65535 || height > 65535)
        return fail("the bitmap has an impossible size");
    if (layout.planes != 1)
        return fail("the bitmap has an impossible number of planes");
    switch (layout.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return fail("the bitmap has an impossible number of bits a pixel");
    }
    // A count of zero means a full palette up to 8 bits (4 bits give 16 entries) and no palette
    // above that.
    uint32_t entries = coloursUsed;
    if (entries == 0 && layout.bitCount <= 8)
        entries = 1u << layout.bitCount;
    // This limit must come before the multiplication below: 0x40000000 entries of four bytes would
    // wrap to 0 in 32 bits and pass as an empty palette.
    if (entries > 65536)
        return fail("the bitmap's palette is too large");
    layout.paletteBytes = entries * uint32_t(paletteEntry);
    if (layout.pixelOffset() > bitmap.size())
        return fail("the bitmap's palette is cut short");
    return layout;
}

// An icon or cursor bitmap: the colour rows, then as many rows of the 1-bit mask.
Result<BitmapLayout> readIconBitmap(Bytes image)
{
    auto layout = readBitmapLayout(image);
    if (!layout)
        return layout;
    // The height test also turns away rows stored top first, whose height is negative.
    if (layout->height < 2 || layout->compression != 0)
        return fail("the icon image is not an uncompressed bitmap");
    // The stored height counts the colour rows and the mask rows together, so a 32 by 32 icon
    // stores 64 and has 32 colour rows.
    const uint64_t rows = uint64_t(layout->height / 2);
    if (layout->pixelOffset() + layout->rowBytes() * rows > image.size())
        return fail("the icon image is cut short");
    return layout;
}

Result<ImageFacts> pngFacts(Bytes image)
{
    ByteReader in(image);
    // The signature takes 8 bytes and the length of the first chunk 4; the chunk's name follows.
    in.skip(8 + 4);
    if (!in.expect("IHDR"))
        return fail("the icon's PNG stream has no header");
    const uint32_t width = in.u32be();
    const uint32_t height = in.u32be();
    const uint8_t depth = in.u8();
    const uint8_t kind = in.u8();
    if (!in.ok() || width == 0 || height == 0 || width > 65535 || height > 65535)
        return fail("the icon's PNG stream has an impossible size");
    // Colour type 2 has three channels, 4 has two (grey and alpha) and 6 has four; the rest have
    // one. Type 6 at depth 8 makes 32 bits a pixel.
    const int channels = kind == 2 ? 3 : kind == 4 ? 2 : kind == 6 ? 4 : 1;
    return ImageFacts{int(width), int(height), depth * channels, true};
}

// A directory entry has one byte for each side, and 0 stands for 256, which readGroup turns back.
// Larger sides are written as 0 too.
uint8_t sizeByte(int value)
{
    return value >= 256 ? 0 : uint8_t(value);
}

// A one-image icon or cursor file: the 6-byte header, the 16-byte entry, the image.
ByteBuffer oneImageFile(uint16_t kind, Bytes image, const ImageFacts& facts, uint16_t fieldA,
    uint16_t fieldB, uint8_t colours)
{
    ByteBuffer out;
    out.reserve(22 + image.size());
    appendU16le(out, 0);
    appendU16le(out, kind);
    appendU16le(out, 1);
    out.push_back(std::byte(sizeByte(facts.width)));
    out.push_back(std::byte(sizeByte(facts.height)));
    out.push_back(std::byte(colours));
    out.push_back(std::byte(0));
    // For an icon these two fields are the planes and the bit count; for a cursor they are the hot
    // spot.
    appendU16le(out, fieldA);
    appendU16le(out, fieldB);
    appendU32le(out, uint32_t(image.size()));
    appendU32le(out, 22);
    // The image-size field is at byte 20 of the copied header. The 12-byte header has no such
    // field, hence the test for 40 below.
    const size_t start = out.size();
    append(out, image);
    // The bitmap's image-size field is left to the reader.
    if (!facts.compressed && ByteReader(image).u32le() >= 40)
        std::fill_n(out.begin() + std::ptrdiff_t(start + 20), 4, std::byte(0));
    return out;
}

// The count must fit one byte: 4 bits give 16, but 8 bits would give 256, so from there on it is
// 0.
uint8_t colourCount(int bitsPerPixel)
{
    return bitsPerPixel < 8 ? uint8_t(1u << bitsPerPixel) : 0;
}

} // namespace

Result<std::vector<GroupEntry>> readGroup(Bytes group, bool cursors)
{
    ByteReader in(group);
    in.u16le();
    const uint16_t kind = in.u16le();
    const uint16_t count = in.u16le();
    if (!in.ok() || kind != (cursors ? 2 : 1))
        return fail(cursors ? "not a cursor group" : "not an icon group");
    // An entry takes 14 bytes of either kind, so this one check covers the reads in the loop;
    // three entries need 42 bytes.
    if (uint64_t(count) * 14 > in.remaining())
        return fail("the group's directory is cut short");
    std::vector<GroupEntry> entries;
    for (uint16_t n = 0; n < count; ++n) {
        GroupEntry entry;
        if (cursors) {
            entry.width = in.u16le();
            // A cursor's stored height includes its mask, so 64 means 32.
            entry.height = in.u16le() / 2;
        } else {
            entry.width = in.u8();
            entry.height = in.u8();
            entry.colours = in.u8();
            in.u8();
            entry.width = entry.width == 0 ? 256 : entry.width;
            entry.height = entry.height == 0 ? 256 : entry.height;
        }
        entry.planes = in.u16le();
        entry.bitCount = in.u16le();
        entry.size = in.u32le();
        entry.id = in.u16le();
        entries.push_back(entry);
    }
    return entries;
}

Result<ImageFacts> iconImageFacts(Bytes image)
{
    if (isPng(image))
        return pngFacts(image);
    auto layout = readIconBitmap(image);
    if (!layout)
        return fail(layout.error());
    return ImageFacts{layout->width, layout->height / 2, layout->planes * layout->bitCount, false};
}

Result<ImageFacts> cursorImageFacts(Bytes image)
{
    if (image.size() < 4)
        return fail("the cursor image is cut short");
    return iconImageFacts(image.subspan(4));
}

Result<ByteBuffer> iconFile(Bytes image)
{
    auto facts = iconImageFacts(image);
    if (!facts)
        return fail(facts.error());
    if (facts->compressed)
        return oneImageFile(1, image, *facts, 1, uint16_t(facts->bitsPerPixel), 0);
    // iconImageFacts has already read this same layout with success, so the result is used without
    // another check.
    auto layout = readIconBitmap(image);
    return oneImageFile(1, image, *facts, uint16_t(layout->planes), uint16_t(layout->bitCount),
        colourCount(facts->bitsPerPixel));
}

Result<ByteBuffer> cursorFile(Bytes image)
{
    auto facts = cursorImageFacts(image);
    if (!facts)
        return fail(facts.error());
    // cursorImageFacts has refused anything under four bytes, so both numbers are there.
    ByteReader in(image);
    const uint16_t hotX = in.u16le();
    const uint16_t hotY = in.u16le();
    return oneImageFile(2, image.subspan(4), *facts, hotX, hotY, colourCount(facts->bitsPerPixel));
}

Result<ByteBuffer> bitmapFile(Bytes bitmap)
{
    auto layout = readBitmapLayout(bitmap);
    if (!layout)
        return fail(layout.error());
    const int rows = layout->height < 0 ? -layout->height : layout->height;
    // These kinds store rows of a fixed length, so their total can be checked; for other kinds
    // rowBytes says nothing about the stored size.
    const bool packed
        = layout->compression == 0 || layout->compression == 3 || layout->compression == 6;
    if (packed && layout->pixelOffset() + layout->rowBytes() * uint64_t(rows) > bitmap.size())
        return fail("the bitmap's rows are cut short");
    if (14 + uint64_t(bitmap.size()) > 0xFFFFFFFFu)
        return fail("the bitmap is too large");
    ByteBuffer out;
    out.reserve(14 + bitmap.size());
    out.push_back(std::byte('B'));
    out.push_back(std::byte('M'));
    appendU32le(out, uint32_t(14 + bitmap.size()));
    appendU32le(out, 0);
    // The offset counts from the start of the file: an 8-bit bitmap with a full palette gives 14 +
    // 1064 = 1078.
    appendU32le(out, uint32_t(14 + layout->pixelOffset()));
    append(out, bitmap);
    return out;
}

} // namespace zel::resources
