/*
 * Decodes two kinds of palette picture into RGB rasters. For a cel, readCel gets its colours from
 * readPalette, checks size and place, fills the canvas with colour 0 and draws the cel over it;
 * the other two cel functions just choose the palette and end in readCel. readLss16 works alone,
 * with a palette from the file's own header and rows of nybble runs. A cel that is cut short is an
 * error, while an LSS16 picture whose rows end early is returned as far as it was drawn.
 */
#include "imageconv/kiss/Kiss.h"

#include "base/ByteReader.h"
#include "base/DecodeScope.h"
#include "base/SafeFile.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zel::imageconv::kiss {

namespace {

// Sixteen colours of 12 bits, the same in all ten groups of the built-in palette.
constexpr std::array<uint8_t, 32> builtInGroup{0x9F, 0x09, 0x30, 0x01, 0x16, 0x02, 0x20, 0x07, 0xA2,
    0x02, 0x1B, 0x05, 0x59, 0x06, 0xB1, 0x08, 0xCA, 0x04, 0xA0, 0x0C, 0xAA, 0x09, 0xF1, 0x0E, 0xE8,
    0x0C, 0xDD, 0x0C, 0xF6, 0x0F, 0xFF, 0x0F};

// A file without the "KiSS" mark is taken as bare colours: 10 groups of 16, two bytes each, 320
// bytes in all. The built-in table has this layout too and goes through the same code.
Result<std::vector<Rgba>> readPalette(Bytes file)
{
    ByteReader in(file);
    int bits = 12;
    int colours = 16;
    int groups = 10;
    if (in.peekEquals("KiSS")) {
        in.skip(4);
        if (in.u8() != 0x10)
            return fail("the KiSS palette has a wrong mark");
        bits = in.u8();
        in.skip(2);
        colours = in.u16le();
        groups = in.u16le();
        in.seek(32);
        if (bits != 12 && bits != 24)
            return fail("KiSS palettes of " + std::to_string(bits) + " bits are not known");
    }
    std::vector<Rgba> palette;
    for (int index = 0; index < colours * groups; ++index) {
        if (bits == 24) {
            const uint8_t red = in.u8();
            const uint8_t green = in.u8();
            palette.push_back({red, green, in.u8(), 255});
        } else {
            // Red and blue share the first byte, and green is the low half of the second. Times 17
            // spreads 0 to 15 over 0 to 255, so the bytes 9F 09 give red 153, green 153 and blue
            // 255.
            const uint8_t first = in.u8();
            const uint8_t second = in.u8();
            palette.push_back({uint8_t((first >> 4) * 17), uint8_t((second & 15) * 17),
                uint8_t((first & 15) * 17), 255});
        }
    }
    // Tested once after the loop, so a short palette fails as a whole.
    if (!in.ok())
        return fail("the KiSS palette is shorter than its groups");
    return palette;
}

} // namespace

Result<Raster> readCel(Bytes cel, Bytes paletteFile)
{
    std::vector<uint8_t> builtIn;
    for (int group = 0; group < 10; ++group)
        builtIn.insert(builtIn.end(), builtInGroup.begin(), builtInGroup.end());
    // source is just a view of the bytes, so builtIn has to live until readPalette has returned.
    const Bytes source = paletteFile.empty() ? std::as_bytes(std::span(builtIn)) : paletteFile;
    auto palette = readPalette(source);
    if (!palette)
        return fail(palette.error());
    ByteReader in(cel);
    // Without the mark a cel is width, height and then 4-bit pixels, placed at 0, 0.
    int bits = 4;
    int width, height, left = 0, top = 0;
    if (in.peekEquals("KiSS")) {
        in.skip(4);
        if (in.u8() != 0x20)
            return fail("the KiSS cel has a wrong mark");
        bits = in.u8();
        in.skip(2);
        width = in.u16le();
        height = in.u16le();
        left = in.s16le();
        top = in.s16le();
        in.seek(32);
        if (bits != 4 && bits != 8)
            return fail("KiSS cels of " + std::to_string(bits) + " bits are not known");
    } else {
        width = in.u16le();
        height = in.u16le();
    }
    // These limits also bound the canvas created below to 1279 + 1280 = 2559 by 1023 + 1024 =
    // 2047, and its result is taken there without a check of its own.
    if (!in.ok() || width < 1 || width > 1280 || height < 1 || height > 1024 || left < -1280
        || left > 1279 || top < -1024 || top > 1023)
        return fail("the KiSS cel's size or place is out of range");
    // A cel placed left of or above the canvas is drawn from its edge.
    left = std::max(left, 0);
    top = std::max(top, 0);
    Raster picture = Raster::create(left + width, top + height, PixelKind::Rgb8).value();
    // A palette header may declare no colours at all, and then there is no entry 0 to read.
    const Rgba background = palette->empty() ? Rgba{} : (*palette)[0];
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, background);
    // Rows are padded to whole bytes: five 4-bit pixels take (20 + 7) / 8 = 3.
    const size_t rowBytes = size_t((bits * width + 7) / 8);
    for (int y = 0; y < height; ++y) {
        const Bytes row = in.bytes(rowBytes);
        // This test has to come before row is indexed, which relies on all of rowBytes being
        // there.
        if (!in.ok())
            return fail("the KiSS cel ends before its last row");
        for (int x = 0; x < width; ++x) {
            const int byte = std::to_integer<int>(row[size_t(bits == 8 ? x : x / 2)]);
            // With 4 bits the left pixel of a pair is the high half: the byte A3 gives index 10,
            // then 3. An index past the palette is drawn in the background colour.
            const size_t index = size_t(bits == 8 ? byte : (x % 2 ? byte & 15 : byte >> 4));
            picture.setPixel(
                left + x, top + y, index < palette->size() ? (*palette)[index] : background);
        }
    }
    return picture;
}

Result<Raster> readCelWithoutPalette(Bytes cel)
{
    return readCel(cel, {});
}

Result<Raster> readCelFile(const std::filesystem::path& path)
{
    auto cel = readFile(path);
    if (!cel)
        return fail(cel.error());
    std::filesystem::path palettePath = path;
    palettePath.replace_extension(".kcf");
    ByteBuffer palette;
    // A missing or empty palette file leaves the buffer empty, which makes readCel use the
    // built-in colours; one that is there but cannot be read is an error.
    if (isRegularFile(palettePath)) {
        auto read = readFile(palettePath);
        if (!read)
            return fail(read.error());
        palette = std::move(*read);
    }
    return readCel(asBytes(*cel), asBytes(palette)).context(path.filename().string());
}

Result<Raster> readLss16(Bytes file)
{
    ByteReader in(file);
    if (in.u32le() != 0x1413F33D)
        return fail("not an LSS16 picture");
    const int width = in.u16le();
    const int height = in.u16le();
    std::array<Rgba, 16> palette;
    for (Rgba& colour : palette) {
        // Stored levels run from 0 to 63: 63 becomes 255, and 32 becomes 32 x 255 / 63 = 129.
        colour.red = uint8_t(in.u8() * 255 / 63);
        colour.green = uint8_t(in.u8() * 255 / 63);
        colour.blue = uint8_t(in.u8() * 255 / 63);
    }
    if (!in.ok())
        return fail("the LSS16 picture ends inside its header");
    // The longest run, 271 pixels, takes four nybbles, and every row starts on a byte.
    const size_t data = file.size() - in.position();
    if (auto holds = Raster::checkClaim(width, height, data, 271.0 / 2); !holds)
        return fail(holds.error());
    // A row uses at least one byte of its own, so there cannot be more rows than data bytes.
    if (size_t(height) > data)
        return fail(Raster::claimTooLarge(width, height, data).error());
    auto created = Raster::create(width, height, PixelKind::Rgb8);
    if (!created)
        return created;
    Raster picture = std::move(*created);
    size_t nybble = in.position() * 2;
    // Gives the low half of a byte first: 5A yields 10, then 5. Past the end it yields 0 and notes
    // the overrun, so a run that is cut off there still gets a length.
    const auto next = [&]() -> int {
        const size_t index = nybble / 2;
        if (index >= file.size())
            DecodeScope::noteOverrun();
        const int byte = index < file.size() ? std::to_integer<int>(file[index]) : 0;
        const int value = nybble % 2 ? byte >> 4 : byte & 15;
        ++nybble;
        return value;
    };
    for (int y = 0; y < height; ++y) {
        nybble = (nybble + 1) / 2 * 2; // every row starts on a new byte
        // A row starts as if colour 0 had just been drawn, so a first nybble of 0 opens a run.
        int previous = 0;
        int x = 0;
        while (x < width) {
            if (nybble / 2 >= file.size()) {
                // The rest stays black, and the picture is not whole.
                DecodeScope::noteDamage("the file ends before its last row");
                return picture;
            }
            const int value = next();
            // A different colour draws one pixel; the same colour again announces a run. The
            // nybbles 3, 3, 2 draw colour 3 once and then twice more.
            if (value != previous) {
                picture.setPixel(x++, y, palette[size_t(value)]);
                previous = value;
                continue;
            }
            int run = next();
            // Lengths 1 to 15 fit in one nybble; 0 means that two more follow, the low one first:
            // 5 and 1 give 5 + 16 + 16 = 37. low is read in a statement of its own because C++
            // does not fix the order of two calls in one sum.
            if (run == 0) {
                const int low = next();
                run = low + 16 * next() + 16;
            }
            // A run is cut at the right edge and does not go on in the next row. Its length is at
            // least 1, so the outer loop moves forward.
            for (int copy = 0; copy < run && x < width; ++copy)
                picture.setPixel(x++, y, palette[size_t(previous)]);
        }
    }
    return picture;
}

} // namespace zel::imageconv::kiss
