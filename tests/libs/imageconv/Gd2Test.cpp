/*
 * Builds small GD2 files byte by byte and checks the pixels the reader gives, directly and through
 * a PNG written by zPBM. The true-colour file is cut into chunks and packed before its chunk table
 * is written, because the table holds the packed sizes. The palette file is put together inside
 * its own test.
 */
#include "imageconv/gd2/Gd2.h"
#include "imageconv/Zgraphc.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

namespace {

void put16(std::string& out, int value)
{
    out += char(value >> 8 & 0xFF);
    out += char(value & 0xFF);
}

void put32(std::string& out, uint32_t value)
{
    put16(out, int(value >> 16));
    put16(out, int(value & 0xFFFF));
}

// Python's zlib does the packing, so the reader meets data from an independent compressor.
std::string zlibPacked(const std::string& data)
{
    const ByteBuffer packed = test::judge("python3",
        {"-c", "import sys, zlib; sys.stdout.buffer.write(zlib.compress(sys.stdin.buffer.read()))"},
        asBytes(data));
    return std::string(asText(asBytes(packed)));
}

// A true-colour GD2 of 5 x 3 pixels in chunks of 4: two chunk columns, one chunk row.
std::string trueColourGd2(bool compressed)
{
    std::vector<std::string> chunks(2);
    // The first chunk gets columns 0 to 3 (12 pixels, 48 bytes), the second only column 4 (3
    // pixels, 12 bytes); the edge chunk is not padded.
    for (int chunk = 0; chunk < 2; ++chunk)
        for (int y = 0; y < 3; ++y)
            for (int x = chunk * 4; x < std::min(5, chunk * 4 + 4); ++x)
                put32(chunks[size_t(chunk)],
                    uint32_t((x == 4 ? 127 : 0) << 24 | (x * 40) << 16 | (y * 80) << 8 | 7));
    std::string file("gd2\0", 4);
    for (const int value : {2, 5, 3, 4, compressed ? 4 : 3, 2, 1})
        put16(file, value);
    std::string data;
    std::vector<std::string> coded;
    for (const std::string& chunk : chunks)
        coded.push_back(compressed ? zlibPacked(chunk) : chunk);
    // Chunk offsets count from the start of the file, so this length must be known before the
    // table is written. Compressed, it is 18 bytes so far, 16 for two table entries, 1 for the
    // colour flag and 4 for the transparent colour: 39.
    const size_t headerSize = file.size() + (compressed ? 16 : 0) + 1 + 4;
    if (compressed) {
        size_t offset = headerSize;
        for (const std::string& chunk : coded) {
            put32(file, uint32_t(offset));
            put32(file, uint32_t(chunk.size()));
            offset += chunk.size();
        }
    }
    file += char(1);
    put32(file, 0xFFFFFFFF);
    for (const std::string& chunk : coded)
        file += chunk;
    return file;
}

} // namespace

TEST(Gd2, ReadsTrueColourChunksRawAndCompressedToPng)
{
    test::ScratchFolder folder;
    for (const bool compressed : {false, true}) {
        const std::string file = trueColourGd2(compressed);
        const Raster picture = gd2::read(asBytes(file)).value();
        EXPECT_EQ(picture.pixel(3, 2), (Rgba{120, 160, 7, 255}));
        // GD alpha runs from 0, opaque, to 127, transparent, so 127 becomes 0 here.
        EXPECT_EQ(picture.pixel(4, 0), (Rgba{160, 0, 7, 0}));
        const auto source = folder.write("picture.gd2", file);
        ASSERT_TRUE(zPBM(source, folder / "picture.png"));
        EXPECT_EQ(test::decodeWithMagick(folder / "picture.png"), picture);
    }
}

TEST(Gd2, ReadsPalettesAndRefusesDamage)
{
    std::string file("gd2\0", 4);
    for (const int value : {2, 2, 1, 8, 1, 1, 1})
        put16(file, value);
    file += char(0);
    // Two colours are declared, yet the table still has 256 entries of four bytes.
    put16(file, 2);
    put32(file, 0);
    for (int index = 0; index < 256; ++index)
        file += std::string{char(index), char(255 - index), char(9), char(index == 1 ? 127 : 0)};
    file += std::string("\x00\x01", 2);
    const Raster picture = gd2::read(asBytes(file)).value();
    EXPECT_EQ(picture.pixel(0, 0), (Rgba{0, 255, 9, 255}));
    EXPECT_EQ(picture.pixel(1, 0), (Rgba{1, 254, 9, 0}));
    // The file has 1051 bytes, so the last cut, at 1050, lacks just one pixel index and must still
    // be refused.
    for (size_t length = 0; length < file.size(); length += 5)
        EXPECT_FALSE(gd2::read(asBytes(file.substr(0, length))));
    std::string compressed = trueColourGd2(true);
    // Damage starts after the 18 bytes of magic and sizes, so it reaches the chunk table and the
    // packed data.
    for (size_t at = 18; at < compressed.size(); ++at) {
        std::string mutated = compressed;
        mutated[at] = char(mutated[at] ^ 0x55);
        (void)gd2::read(asBytes(mutated));
    }
}

} // namespace zel::imageconv
