/*
 * Decodes Atari ST screen pictures from memory into rasters. The two colour readers settle a
 * palette and a number of planes, then share drawPlanes, which continues from where their reader
 * stands. The STAD reader goes its own way: it unpacks run-length data into a 32,000-byte
 * monochrome screen and then places the bytes by rows or by columns.
 */
#include "imageconv/atari/Atari.h"

#include "base/ByteReader.h"

#include <array>
#include <vector>

namespace zel::imageconv::atari {

namespace {

constexpr size_t imageWords = 16000;

// A palette word holds red in bits 8-10, green in 4-6 and blue in 0-2.
Rgba colourOf(uint16_t word)
{
    // Adding 3 rounds to the nearest level: 3 gives 768 / 7 = 109, and 7 gives 255.
    const auto level = [](int value) { return uint8_t((value * 255 + 3) / 7); };
    return {level(word >> 8 & 7), level(word >> 4 & 7), level(word & 7), 255};
}

// Image words: each group of `planes` words holds 16 pixels, word k giving bit k of the colours.
// A screen that ends early fails: its missing rows would be invented.
Result<Raster> drawPlanes(ByteReader& in, const std::array<uint16_t, 16>& palette, int planes)
{
    std::vector<uint16_t> words(imageWords, 0);
    for (uint16_t& word : words)
        word = in.u16be();
    // One test after the loop is enough for the pixels, and it also catches a file that ended
    // within the palette, which readDegas does not test.
    if (!in.ok())
        return fail("the picture is cut off: it ends within its 32,000 bytes of pixels");
    // Both layouts fill 80 words a row: 20 groups of 4 planes or 40 groups of 2.
    const int width = planes == 4 ? 320 : 640;
    Raster picture = Raster::create(width, 200, PixelKind::Rgb8).value();
    const int groupsPerRow = width / 16;
    for (int y = 0; y < 200; ++y)
        for (int group = 0; group < groupsPerRow; ++group) {
            // With 4 planes, group 2 of row 1 starts at word (20 + 2) * 4 = 88; bit 15 of each
            // word is the leftmost pixel.
            const size_t first = size_t(y * groupsPerRow + group) * size_t(planes);
            for (int pixel = 0; pixel < 16; ++pixel) {
                int colour = 0;
                for (int plane = 0; plane < planes; ++plane)
                    colour |= ((words[first + size_t(plane)] >> (15 - pixel)) & 1) << plane;
                picture.setPixel(group * 16 + pixel, y, colourOf(palette[size_t(colour)]));
            }
        }
    return picture;
}

} // namespace

Result<Raster> readDegas(Bytes file)
{
    ByteReader in(file);
    const int resolution = in.u16be();
    if (!in.ok())
        return fail("the Degas file is empty");
    if (resolution != 0 && resolution != 1)
        return fail("Degas resolution " + std::to_string(resolution) + " is not a colour picture");
    std::array<uint16_t, 16> palette{};
    for (uint16_t& word : palette)
        word = in.u16be();
    // Two planes reach only the first four palette entries.
    return drawPlanes(in, palette, resolution == 0 ? 4 : 2);
}

Result<Raster> readArtDirector(Bytes file)
{
    static constexpr std::array<uint16_t, 16> palette{0x000, 0x000, 0x222, 0x037, 0x410, 0x730,
        0x700, 0x070, 0x402, 0x007, 0x030, 0x077, 0x707, 0x770, 0x444, 0x777};
    if (file.empty())
        return fail("the Art Director file is empty");
    ByteReader in(file);
    // The pixels start at the file's first byte; whatever follows the 32,000 bytes is not read.
    return drawPlanes(in, palette, 4);
}

Result<Raster> readStad(Bytes file)
{
    ByteReader in(file);
    bool byColumns;
    if (in.expect("pM86"))
        byColumns = true;
    else if (in.expect("pM85"))
        byColumns = false;
    else
        return fail("not a STAD picture");
    const uint8_t id = in.u8();
    const uint8_t pack = in.u8();
    const uint8_t special = in.u8();
    if (!in.ok())
        return fail("the STAD picture ends inside its header");
    std::vector<uint8_t> bytes;
    bytes.reserve(32000);
    while (bytes.size() < 32000 && !in.atEnd()) {
        const uint8_t head = in.u8();
        uint8_t value = head;
        size_t count = 1;
        // Counts are stored less one: `id` followed by 9 gives ten copies of `pack`. A data byte
        // equal to `id` or `special` cannot stand for itself, as it is taken for the start of a
        // run.
        if (head == id) {
            value = pack;
            count = size_t(in.u8()) + 1;
        } else if (head == special) {
            value = in.u8();
            count = size_t(in.u8()) + 1;
        }
        // The last run is cut so that the screen never exceeds 32,000 bytes.
        bytes.insert(bytes.end(), std::min(count, 32000 - bytes.size()), value);
    }
    // Data that ends early is filled up with zeros, so the loop below has a whole screen to place.
    bytes.resize(32000, 0);
    Raster picture = Raster::create(640, 400, PixelKind::Bit).value();
    for (size_t index = 0; index < bytes.size(); ++index) {
        // Byte 401 lands in row 1, byte column 1 when stored by columns, but in row 5, byte column
        // 1 when stored by rows.
        const int row = byColumns ? int(index % 400) : int(index / 80);
        const int column = byColumns ? int(index / 400) : int(index % 80);
        for (int bit = 0; bit < 8; ++bit)
            picture.row(row)[size_t(column * 8 + bit)] = (bytes[index] >> (7 - bit)) & 1;
    }
    return picture;
}

} // namespace zel::imageconv::atari
