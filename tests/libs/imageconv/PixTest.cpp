/*
 * Tests the writer of run-length PIX pictures and the reader of VORT files. The PIX output is
 * decoded by ffmpeg and compared sample by sample with the source. VORT files are built here from
 * nested objects, each a type byte, a length and a list of tagged items, laid out at fixed offsets
 * that refer to one another. They cover plain, packed and colour-mapped rows, and then serve as
 * material for damaged input.
 */
#include "imageconv/pix/Pix.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

namespace {

// A count byte followed by that many bytes, highest first and without leading zeros. 256 becomes
// 02 01 00, and 0 becomes a single zero byte.
std::string longValue(uint64_t value)
{
    std::string bytes;
    for (; value; value >>= 8)
        bytes.insert(bytes.begin(), char(value & 0xFF));
    return char(bytes.size()) + bytes;
}

// Tag, size, then the value in exactly size bytes, highest first. item(0, 256, 2) is 00 02 01 00.
// The value must fit, since higher bits are dropped.
std::string item(int tag, uint64_t value, int size)
{
    std::string bytes{char(tag), char(size)};
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        bytes += char(value >> shift & 0xFF);
    return bytes;
}

// The length counts the bytes of the items, not their number.
std::string object(int type, const std::string& items)
{
    return char(type) + longValue(items.size()) + items;
}

// A VORT file: magic, directory offset, then the objects and the data after them.
std::string vortFile(
    const std::string& imageItems, const std::string& data, const std::string& colourMap = {})
{
    const std::string head = "VORT01";
    // Offsets are fixed by laying the parts out at known places.
    const size_t directoryAt = 16;
    // Each part has to end before the next offset, because the resize calls below would otherwise
    // cut it off instead of filling the gap. The colour map lies between 200 and 256, which leaves
    // room for 18 entries of three bytes.
    const size_t imageAt = 64;
    const size_t mapAt = 160;
    const size_t dataAt = 256;
    std::string file = head + longValue(directoryAt);
    file.resize(directoryAt, '\0');
    file += object(0, item(2, imageAt, 2));
    file.resize(imageAt, '\0');
    // Tag 0 leads to the picture data and tag 10, present only with a map, to the map object. That
    // object in turn gives the place of the colours and the number of entries, a third of their
    // bytes.
    std::string items = item(0, dataAt, 2) + imageItems;
    if (!colourMap.empty())
        items += item(10, mapAt, 2);
    file += object(1, items);
    file.resize(mapAt, '\0');
    if (!colourMap.empty())
        file += object(3, item(0, 200, 2) + item(1, colourMap.size() / 3, 2));
    file.resize(200, '\0');
    file += colourMap;
    file.resize(dataAt, '\0');
    return file + data;
}

// Tags 1 and 2 are the width and height, so this is a picture of 6 x 2.
const std::string rgbItems
    = item(1, 6, 1) + item(2, 2, 1) + item(4, 1, 1) + item(5, 1, 1) + item(6, 1, 1);

} // namespace

TEST(PixWriter, FfmpegDecodesTheRunLengthPicture)
{
    test::ScratchFolder folder;
    Raster source = test::testPicture(300, 7, PixelKind::Rgb8);
    for (int x = 0; x < 300; ++x)
        source.setPixel(
            x, 3, {10, 20, 30, 255}); // a row of 300 equal pixels: packets of 255 and 45
    const ByteBuffer file = pix::writeRunLength(source).value();
    const auto path = folder.write("picture.pix", asBytes(file));
    const ByteBuffer decoded = test::judge("ffmpeg",
        {"-v", "error", "-f", "image2", "-c:v", "alias_pix", "-i", path.string(), "-f", "rawvideo",
            "-pix_fmt", "rgb24", "-"});
    const auto samples = source.samples();
    EXPECT_EQ(decoded,
        ByteBuffer(reinterpret_cast<const std::byte*>(samples.data()),
            reinterpret_cast<const std::byte*>(samples.data() + samples.size())));
    // A width of 70000 does not fit a 16-bit field.
    EXPECT_FALSE(pix::writeRunLength(Raster::create(70000, 1, PixelKind::Rgb8).value()));
}

TEST(VortReader, ReadsPlainPackedAndMappedRows)
{
    std::string plain;
    for (int index = 0; index < 6 * 2 * 3; ++index)
        plain += char(index);
    const Raster picture = pix::readVort(asBytes(vortFile(rgbItems, plain))).value();
    // Pixel (1, 1) is number 6 + 1 = 7, so its samples start at 7 * 3 = 21.
    EXPECT_EQ(picture.pixel(1, 1), (Rgba{21, 22, 23, 255}));

    // 0x85 and five literal pixels would pass a row of four: the rest is the next control byte.
    const std::string packedItems = item(1, 4, 1) + item(2, 2, 1) + item(4, 1, 1) + item(5, 1, 1)
        + item(6, 1, 1) + item(11, 1, 1);
    std::string packed = "\x85";
    for (int index = 0; index < 4; ++index)
        packed += std::string{char(index), char(index), char(index)};
    // The control byte 3 repeats the one pixel after it 3 + 1 = 4 times, which fills the second
    // row.
    packed += std::string("\x03\x09\x08\x07", 4);
    const Raster runs = pix::readVort(asBytes(vortFile(packedItems, packed))).value();
    EXPECT_EQ(runs.pixel(3, 0), (Rgba{3, 3, 3, 255}));
    EXPECT_EQ(runs.pixel(3, 1), (Rgba{9, 8, 7, 255}));

    // The map is stored by channel: two reds, two greens, two blues. Index 1 takes the second of
    // each pair, 255, 128 and 16, and the data then has one byte for each of the 12 pixels.
    const std::string map
        = std::string("\x00\xFF", 2) + std::string("\x00\x80", 2) + std::string("\x00\x10", 2);
    const Raster mapped
        = pix::readVort(asBytes(vortFile(rgbItems, std::string(12, '\x01'), map))).value();
    EXPECT_EQ(mapped.pixel(5, 1), (Rgba{255, 128, 16, 255}));
}

TEST(VortReader, RefusesOtherFilesAndSurvivesDamage)
{
    EXPECT_FALSE(pix::readVort(asBytes("VORX01")));
    const std::string file = vortFile(rgbItems, std::string(36, 'x'));
    // Only the first four letters decide, so other characters in the next two places are accepted.
    EXPECT_TRUE(pix::readVort(asBytes("VORTzz" + file.substr(6))));
    for (size_t length = 0; length < file.size(); ++length)
        (void)pix::readVort(asBytes(file.substr(0, length)));
    // The first 256 bytes are everything before the picture data, so each offset, length and tag
    // is changed once. The results are not judged.
    for (size_t at = 0; at < 256; ++at) {
        std::string mutated = file;
        mutated[at] = char(mutated[at] ^ 0x5A);
        (void)pix::readVort(asBytes(mutated));
    }
}

} // namespace zel::imageconv
