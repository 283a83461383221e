#include "imaging/sprite/Sprite.h"

#include "base/ByteReader.h"

#include <algorithm>
#include <array>
#include <optional>

namespace zel::sprite {

namespace {

constexpr size_t headerSize = 44; // of one sprite, before its palette

// The bits a pixel of the old screen modes that hold graphics.
struct OldMode
{
    uint32_t number;
    int bits;
};

constexpr std::array oldModes{
    OldMode{0, 1},
    OldMode{1, 2},
    OldMode{2, 4},
    OldMode{4, 1},
    OldMode{5, 2},
    OldMode{8, 2},
    OldMode{9, 4},
    OldMode{10, 8},
    OldMode{12, 4},
    OldMode{13, 8},
    OldMode{15, 8},
    OldMode{18, 1},
    OldMode{19, 2},
    OldMode{20, 4},
    OldMode{21, 8},
    OldMode{25, 1},
    OldMode{26, 2},
    OldMode{27, 4},
    OldMode{28, 8},
};

// A mode word (bit 0 set, above 255) holds the sprite type in its top five bits.
bool isModeWord(uint32_t mode)
{
    return mode > 255 && (mode & 1) != 0;
}

std::optional<int> bitsOf(uint32_t mode)
{
    if (isModeWord(mode)) {
        constexpr std::array<int, 7> byType{0, 1, 2, 4, 8, 16, 32};
        const uint32_t type = mode >> 27;
        if (type >= 1 && type < byType.size())
            return byType[type];
        return std::nullopt;
    }
    for (const OldMode& old : oldModes)
        if (old.number == mode)
            return old.bits;
    return std::nullopt;
}

Rgba grey(int level)
{
    const auto value = static_cast<uint8_t>(level);
    return {value, value, value, 255};
}

// The desktop's colours, for sprites that carry no palette.
std::vector<Rgba> defaultPalette(int bits)
{
    if (bits == 1)
        return {grey(255), grey(0)};
    if (bits == 2)
        return {grey(255), grey(0xBB), grey(0x77), grey(0)};
    if (bits == 4)
        return {grey(0xFF), grey(0xDD), grey(0xBB), grey(0x99), grey(0x77), grey(0x55), grey(0x33),
            grey(0x00), {0x00, 0x44, 0x99, 255}, {0xEE, 0xEE, 0x00, 255}, {0x00, 0xCC, 0x00, 255},
            {0xDD, 0x00, 0x00, 255}, {0xEE, 0xEE, 0xBB, 255}, {0x55, 0x88, 0x00, 255},
            {0xFF, 0xBB, 0x00, 255}, {0x00, 0xBB, 0xFF, 255}};
    // 256 colours: two bits of tint below the two high bits of each of red, green and blue
    // (red in bits 4 and 2, green in 6 and 5, blue in 7 and 3).
    std::vector<Rgba> colours;
    for (int index = 0; index < 256; ++index) {
        const int tint = index & 3;
        const int red = ((index >> 4) & 1) << 3 | ((index >> 2) & 1) << 2 | tint;
        const int green = ((index >> 6) & 1) << 3 | ((index >> 5) & 1) << 2 | tint;
        const int blue = ((index >> 7) & 1) << 3 | ((index >> 3) & 1) << 2 | tint;
        colours.push_back({static_cast<uint8_t>(red * 17), static_cast<uint8_t>(green * 17),
            static_cast<uint8_t>(blue * 17), 255});
    }
    return colours;
}

// Pixel `x` of a row whose pixels begin `firstBit` bits into it.
uint32_t sampleAt(Bytes row, int bits, uint64_t firstBit, int x)
{
    const uint64_t position = firstBit + uint64_t(x) * uint64_t(bits);
    const size_t at = size_t(position / 8);
    const auto byte = [&](size_t offset) { return std::to_integer<uint32_t>(row[at + offset]); };
    if (bits == 32)
        return byte(0) | byte(1) << 8 | byte(2) << 16;
    if (bits == 16)
        return byte(0) | byte(1) << 8;
    if (bits == 8)
        return byte(0);
    return (byte(0) >> (position % 8)) & ((1U << bits) - 1);
}

Rgba colourOf(uint32_t sample, int bits, const std::vector<Rgba>& palette)
{
    if (bits == 32)
        return {static_cast<uint8_t>(sample), static_cast<uint8_t>(sample >> 8),
            static_cast<uint8_t>(sample >> 16), 255};
    if (bits == 16) {
        // Five bits each of red, green and blue, red lowest.
        const auto scale = [](uint32_t five) { return static_cast<uint8_t>(five * 255 / 31); };
        return {scale(sample & 31), scale((sample >> 5) & 31), scale((sample >> 10) & 31), 255};
    }
    return sample < palette.size() ? palette[sample] : Rgba{};
}

void putWord(ByteBuffer& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::byte((value >> shift) & 0xFF));
}

} // namespace

Result<Raster> readSpriteFile(Bytes file)
{
    ByteReader in(file);
    const uint32_t count = in.u32le();
    const uint32_t first = in.u32le();
    in.u32le(); // the first free word
    if (!in.ok() || count == 0)
        return fail("not a sprite file");
    // Offsets count from the area's start, four bytes before the file's.
    if (first < 16 || first - 4 >= file.size())
        return fail("the sprite file's first sprite lies outside it");
    const size_t start = first - 4;
    in.seek(start);
    const uint32_t size = in.u32le();
    in.skip(12); // the sprite's name
    const uint64_t words = uint64_t(in.u32le()) + 1;
    const uint64_t height = uint64_t(in.u32le()) + 1;
    const uint32_t firstBit = in.u32le();
    const uint32_t lastBit = in.u32le();
    const uint32_t imageOffset = in.u32le();
    const uint32_t maskOffset = in.u32le();
    const uint32_t mode = in.u32le();
    if (!in.ok() || size < headerSize || size > file.size() - start || firstBit > 31
        || lastBit > 31)
        return fail("the sprite's header is damaged");
    const std::optional<int> bits = bitsOf(mode);
    if (!bits)
        return fail("the sprite's screen mode " + std::to_string(mode) + " is not known");
    const uint64_t usedBits = words * 32 - firstBit - (31 - lastBit);
    if (words * 32 <= firstBit + (31 - lastBit) || usedBits % uint64_t(*bits) != 0)
        return fail("the sprite's row does not hold whole pixels");
    const uint64_t rowBytes = words * 4;
    const Bytes sprite = file.subspan(start, size);
    if (imageOffset < headerSize || imageOffset > size || rowBytes * height > size - imageOffset)
        return fail("the sprite's pixels lie outside it");
    const int width = int(std::min<uint64_t>(usedBits / uint64_t(*bits), INT32_MAX));
    const bool masked = maskOffset != imageOffset;
    // Old modes mask with the picture's own depth; mode words with one bit a pixel.
    const int maskBits = isModeWord(mode) ? 1 : *bits;
    const uint64_t maskRowBytes = isModeWord(mode) ? (uint64_t(width) + 31) / 32 * 4 : rowBytes;
    const uint64_t maskFirstBit = isModeWord(mode) ? 0 : firstBit;
    if (masked
        && (maskOffset < headerSize || maskOffset > size
            || maskRowBytes * height > size - maskOffset))
        return fail("the sprite's mask lies outside it");

    std::vector<Rgba> palette = *bits <= 8 ? defaultPalette(*bits) : std::vector<Rgba>{};
    const uint32_t paletteEnd = masked ? std::min(imageOffset, maskOffset) : imageOffset;
    const size_t entries = (paletteEnd - headerSize) / 8;
    if (*bits <= 8 && entries == (size_t(1) << *bits)) {
        // Each entry is given twice (for the two flashing colours) as 0xBBGGRR00.
        ByteReader colours(sprite.subspan(headerSize, entries * 8));
        for (Rgba& colour : palette) {
            colours.skip(1);
            colour.red = colours.u8();
            colour.green = colours.u8();
            colour.blue = colours.u8();
            colours.skip(4);
        }
    }

    auto picture
        = Raster::create(width, int64_t(height), masked ? PixelKind::Rgba8 : PixelKind::Rgb8);
    if (!picture)
        return picture;
    for (int y = 0; y < int(height); ++y) {
        const Bytes row = sprite.subspan(imageOffset + size_t(y) * rowBytes, rowBytes);
        const Bytes maskRow = masked
            ? sprite.subspan(maskOffset + size_t(y) * maskRowBytes, maskRowBytes)
            : Bytes{};
        for (int x = 0; x < width; ++x) {
            Rgba colour = colourOf(sampleAt(row, *bits, firstBit, x), *bits, palette);
            if (masked && sampleAt(maskRow, maskBits, maskFirstBit, x) == 0)
                colour.alpha = 0;
            picture->setPixel(x, y, colour);
        }
    }
    return picture;
}

Result<ByteBuffer> writeSpriteFile(const Raster& picture)
{
    if (picture.empty())
        return fail("an empty picture makes no sprite");
    const uint64_t pixelBytes = uint64_t(picture.width()) * uint64_t(picture.height()) * 4;
    if (headerSize + 12 + pixelBytes > UINT32_MAX)
        return fail("the picture is too large for a sprite file");
    const auto size = static_cast<uint32_t>(headerSize + pixelBytes);
    // Sprite type 6 (32 bits a pixel) at 90 dots per inch horizontally and vertically.
    constexpr uint32_t mode = (6U << 27) | (90U << 14) | (90U << 1) | 1U;
    ByteBuffer out;
    out.reserve(12 + size);
    putWord(out, 1); // sprites
    putWord(out, 16); // the first sprite, from the area's start
    putWord(out, 16 + size); // the first free word
    putWord(out, size); // to the next sprite
    constexpr std::string_view name = "picture";
    for (size_t index = 0; index < 12; ++index)
        out.push_back(std::byte(index < name.size() ? name[index] : 0));
    putWord(out, uint32_t(picture.width() - 1)); // words a row, less one
    putWord(out, uint32_t(picture.height() - 1));
    putWord(out, 0); // first bit used
    putWord(out, 31); // last bit used
    putWord(out, uint32_t(headerSize)); // the pixels
    putWord(out, uint32_t(headerSize)); // no mask
    putWord(out, mode);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Rgba colour = picture.pixel(x, y);
            out.push_back(std::byte(colour.red));
            out.push_back(std::byte(colour.green));
            out.push_back(std::byte(colour.blue));
            out.push_back(std::byte(0));
        }
    return out;
}

} // namespace zel::sprite
