/*
 * Turns one decoded picture into an icon or cursor file that holds it at several sizes and colour
 * depths. saveICON reads the BMP and picks the file kind, makeIconFile checks the formats and lays
 * out the directory, and makeImage renders one block per accepted format. The blocks are finished
 * before the directory is written, because its entries need their lengths and offsets. Nothing
 * goes to the target path until the whole file stands in memory.
 */
#include "imaging/icons/Icon.h"

#include "base/SafeFile.h"
#include "base/Text.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace zel::icons {

namespace {

struct IconImage
{
    IconFormat format;
    ByteBuffer block; // info header, colour table, XOR bits, AND mask
};

// Squared length is enough to rank distances, so no root is taken; the largest value, 3 * 255 *
// 255 = 195075, fits an int.
int squaredDistance(const Rgba& a, const Rgba& b)
{
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

// The nearest entry of a palette, remembered for each colour met.
class NearestColour
{
public:
    // Holds the palette by reference, so the vector must outlive this object; makeImage brings it
    // to its final size first.
    explicit NearestColour(const std::vector<Rgba>& palette)
        : palette_(palette)
    {
    }
    uint8_t operator()(const Rgba& colour)
    {
        // Alpha is left out of the key because the distance ignores it too: {1, 2, 3} becomes
        // 0x010203 at any alpha.
        const uint32_t key = uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | colour.blue;
        if (auto found = cache_.find(key); found != cache_.end())
            return found->second;
        size_t best = 0;
        // The strict comparison keeps the lowest index when two entries are equally near.
        for (size_t index = 1; index < palette_.size(); ++index)
            if (squaredDistance(palette_[index], colour) < squaredDistance(palette_[best], colour))
                best = index;
        cache_.emplace(key, uint8_t(best));
        return uint8_t(best);
    }

private:
    const std::vector<Rgba>& palette_;
    std::unordered_map<uint32_t, uint8_t> cache_;
};

// Keeps the picture's own colour table when it has the icon's depth; otherwise a fixed table
// serves. One bit means black and white whatever the source holds, and 24 and 32 bits yield an
// empty table.
std::vector<Rgba> paletteFor(const DibPicture& source, int bits)
{
    if (bits == 1)
        return {{0, 0, 0, 255}, {255, 255, 255, 255}};
    if (bits == 4)
        return source.bitCount == 4 && !source.palette.empty() ? source.palette : vgaPalette();
    if (bits == 8)
        return source.bitCount == 8 && !source.palette.empty() ? source.palette : cubePalette();
    return {};
}

// The source stretched to size x size, nearest pixel.
Rgba sampleAt(const Raster& pixels, int x, int y, int size)
{
    // Multiplying before dividing keeps the fraction: x = 31, size 32 and width 100 give column
    // 3100 / 32 = 96. As x stays below size, the column stays below the width.
    const int sourceX = int(int64_t(x) * pixels.width() / size);
    const int sourceY = int(int64_t(y) * pixels.height() / size);
    return pixels.pixel(sourceX, sourceY);
}

IconImage makeImage(
    const DibPicture& source, IconFormat format, std::optional<int> transparentColour)
{
    const int size = format.size;
    const int bits = format.bitsPerPixel;
    std::vector<Rgba> palette = paletteFor(source, bits);
    // The block must hold exactly 2^bits entries, because the header below leaves the colour count
    // at 0, meaning the full table. Ten colours at 4 bits gain six black entries.
    palette.resize(bits <= 8 ? size_t(1) << bits : 0, Rgba{0, 0, 0, 255});
    NearestColour nearest(palette);
    const uint32_t xorRow = dibRowBytes(uint32_t(size), uint32_t(bits));
    const uint32_t maskRow = dibRowBytes(uint32_t(size), 1);

    IconImage image{format, {}};
    ByteBuffer& out = image.block;
    appendU32le(out, 40);
    appendU32le(out, uint32_t(size));
    // The height covers colour rows and mask rows together, so a 32-pixel icon declares 64.
    appendU32le(out, uint32_t(size) * 2);
    appendU16le(out, 1);
    appendU16le(out, uint32_t(bits));
    for (int index = 0; index < 6; ++index)
        appendU32le(out, 0);
    for (const Rgba& colour : palette) {
        out.push_back(std::byte(colour.blue));
        out.push_back(std::byte(colour.green));
        out.push_back(std::byte(colour.red));
        out.push_back(std::byte{0});
    }
    // Red sits in the low byte: 0x00FF8000 gives red 0, green 128, blue 255. The fallback 0 has no
    // effect, since the keyed test checks the optional first.
    const Rgba clear{uint8_t(transparentColour.value_or(0) & 0xFF),
        uint8_t((transparentColour.value_or(0) >> 8) & 0xFF),
        uint8_t((transparentColour.value_or(0) >> 16) & 0xFF), 255};
    ByteBuffer mask;
    // Rows are stored bottom-up.
    for (int y = size - 1; y >= 0; --y) {
        ByteBuffer row(xorRow);
        ByteBuffer maskBits(maskRow);
        for (int x = 0; x < size; ++x) {
            Rgba colour = sampleAt(source.pixels, x, y, size);
            const bool keyed
                = transparentColour && Rgba{colour.red, colour.green, colour.blue, 255} == clear;
            const bool transparent = keyed || colour.alpha == 0;
            if (transparent) {
                // A set mask bit lets the background show. The leftmost pixel has the highest bit:
                // x = 10 sets 0x20 in byte 1.
                maskBits[size_t(x / 8)] |= std::byte(0x80 >> (x % 8));
                colour = {0, 0, 0, 0};
            }
            if (bits <= 8) {
                const uint32_t index = transparent ? 0 : nearest(colour);
                // Pixels pack from the high bits down: at 4 bits x = 0 shifts by 4 and x = 1 by 0;
                // at 1 bit x = 0 shifts by 7.
                const int shift = 8 - bits * (1 + x % (8 / bits));
                row[size_t(x * bits / 8)] |= std::byte(index << shift);
            } else {
                const size_t at = size_t(x) * size_t(bits / 8);
                row[at] = std::byte(colour.blue);
                row[at + 1] = std::byte(colour.green);
                row[at + 2] = std::byte(colour.red);
                // Partial alpha survives at 32 bits alone; at other depths a pixel is either
                // masked or written opaque.
                if (bits == 32)
                    row[at + 3] = std::byte(transparent ? 0 : colour.alpha);
            }
        }
        append(out, row);
        append(mask, maskBits);
    }
    append(out, mask);
    return image;
}

bool validFormat(const IconFormat& format)
{
    const int bits = format.bitsPerPixel;
    return format.size >= 1 && format.size <= 256
        && (bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32);
}

} // namespace

const std::vector<Rgba>& vgaPalette()
{
    static const std::vector<Rgba> palette{
        {0, 0, 0, 255},
        {128, 0, 0, 255},
        {0, 128, 0, 255},
        {128, 128, 0, 255},
        {0, 0, 128, 255},
        {128, 0, 128, 255},
        {0, 128, 128, 255},
        {192, 192, 192, 255},
        {128, 128, 128, 255},
        {255, 0, 0, 255},
        {0, 255, 0, 255},
        {255, 255, 0, 255},
        {0, 0, 255, 255},
        {255, 0, 255, 255},
        {0, 255, 255, 255},
        {255, 255, 255, 255},
    };
    return palette;
}

const std::vector<Rgba>& cubePalette()
{
    static const std::vector<Rgba> palette = [] {
        std::vector<Rgba> colours;
        for (int red = 0; red < 6; ++red)
            for (int green = 0; green < 6; ++green)
                for (int blue = 0; blue < 6; ++blue)
                    colours.push_back(
                        {uint8_t(red * 51), uint8_t(green * 51), uint8_t(blue * 51), 255});
        // Forty greys between the cube's own six.
        for (int step = 1; colours.size() < 256; ++step) {
            // Steps 1 to 40 give 6, 12 and so on up to 248, filling entries 216 to 255.
            const auto grey = uint8_t(step * 255 / 41);
            colours.push_back({grey, grey, grey, 255});
        }
        return colours;
    }();
    return palette;
}

Result<ByteBuffer> makeIconFile(const DibPicture& source, std::span<const IconFormat> formats,
    IconKind kind, std::optional<int> transparentColour, IconOutcome* outcome)
{
    if (source.pixels.empty())
        return fail("the picture is empty");
    std::vector<IconImage> images;
    IconOutcome notes;
    for (const IconFormat& format : formats) {
        // One impossible format fails the whole call, even after others were rendered; a repeated
        // one costs a notice.
        if (!validFormat(format))
            return fail("an icon of " + std::to_string(format.size) + " pixels at "
                + std::to_string(format.bitsPerPixel) + " bits cannot be made");
        if (std::any_of(images.begin(), images.end(),
                [&](const IconImage& image) { return image.format == format; })) {
            notes.notices.push_back("That format already exists - format not added");
            continue;
        }
        images.push_back(makeImage(source, format, transparentColour));
    }
    if (images.empty())
        return fail("no icon format was given");
    ByteBuffer file;
    appendU16le(file, 0);
    appendU16le(file, uint32_t(kind));
    appendU16le(file, uint32_t(images.size()));
    // Image data follows the 6-byte header and 16 bytes per entry. With two images the first
    // offset is 38; a 32-pixel 8-bit block of 2216 bytes puts the second at 2254.
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (const IconImage& image : images) {
        const int bits = image.format.bitsPerPixel;
        file.push_back(std::byte(image.format.size & 0xFF)); // 256 is written as 0
        file.push_back(std::byte(image.format.size & 0xFF));
        // At 8 bits the 256 colours do not fit a byte, so 0 is written.
        file.push_back(std::byte(bits < 8 ? 1 << bits : 0));
        file.push_back(std::byte{0});
        // For cursors these two words are the hot spot; they hold the planes and bits, as ever.
        appendU16le(file, 1);
        appendU16le(file, uint32_t(bits));
        appendU32le(file, uint32_t(image.block.size()));
        appendU32le(file, offset);
        offset += uint32_t(image.block.size());
    }
    for (const IconImage& image : images)
        append(file, image.block);
    notes.images = int(images.size());
    if (outcome)
        *outcome = notes;
    return file;
}

Result<IconOutcome> saveICON(bool transparency, int transparentColour,
    const std::filesystem::path& source, const std::filesystem::path& target,
    std::span<const IconFormat> formats)
{
    auto bytes = readFile(source, 512 << 20);
    if (!bytes)
        return fail(bytes.error());
    auto picture = readBmp(asBytes(*bytes));
    if (!picture)
        return fail(source.filename().string() + ": " + picture.message());
    const IconKind kind = equalsIgnoringCase(target.extension().string(), ".ico")
        ? IconKind::Icon
        : IconKind::Cursor;
    IconOutcome outcome;
    // Black is the value 0, so no number can stand for "no colour"; an empty optional does.
    auto file = makeIconFile(*picture, formats, kind,
        transparency ? std::optional<int>(transparentColour) : std::nullopt, &outcome);
    if (!file)
        return fail(file.error());
    if (auto written = writeFileAtomically(target, asBytes(*file)); !written)
        return fail(written.error());
    return outcome;
}

} // namespace zel::icons
