#include "imaging/sprite/Sprite.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace zel::sprite {

namespace {

void word(ByteBuffer& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::byte((value >> shift) & 0xFF));
}

// A file of one sprite laid out by hand: the area's three words, the 44-byte header, then `body`
// (palette, pixels and mask) at the offsets given.
ByteBuffer spriteFile(uint32_t wordsLessOne, uint32_t linesLessOne, uint32_t firstBit,
    uint32_t lastBit, uint32_t imageOffset, uint32_t maskOffset, uint32_t mode,
    const ByteBuffer& body)
{
    const auto size = uint32_t(44 + body.size());
    ByteBuffer file;
    for (uint32_t value : {1U, 16U, 16U + size, size})
        word(file, value);
    const std::string name = "test\0\0\0\0\0\0\0\0";
    for (char letter : std::string_view(name.data(), 12))
        file.push_back(std::byte(letter));
    for (uint32_t value :
        {wordsLessOne, linesLessOne, firstBit, lastBit, imageOffset, maskOffset, mode})
        word(file, value);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

ByteBuffer bytes(std::initializer_list<int> values)
{
    ByteBuffer out;
    for (int value : values)
        out.push_back(std::byte(value));
    return out;
}

constexpr uint32_t modeWord(uint32_t type)
{
    return (type << 27) | (90U << 14) | (90U << 1) | 1U;
}

} // namespace

// Sixteen colours of its own palette (each entry twice, as 0xBBGGRR00), three pixels in the low
// twelve bits of each row's word.
TEST(SpriteFile, ReadsAPalettedSprite)
{
    ByteBuffer body;
    for (int index = 0; index < 16; ++index)
        for (int twice = 0; twice < 2; ++twice)
            word(body,
                uint32_t(index * 16) << 8 | uint32_t(255 - index * 16) << 16
                    | uint32_t(index) << 24);
    const ByteBuffer pixels = bytes({0x21, 0x03, 0, 0, 0x54, 0x0F, 0, 0});
    body.insert(body.end(), pixels.begin(), pixels.end());
    const auto picture
        = readSpriteFile(asBytes(spriteFile(0, 1, 0, 11, 172, 172, modeWord(3), body)));
    ASSERT_TRUE(picture) << picture.message();
    ASSERT_EQ(picture->width(), 3);
    ASSERT_EQ(picture->height(), 2);
    const int expected[2][3] = {{1, 2, 3}, {4, 5, 15}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const int index = expected[y][x];
            EXPECT_EQ(picture->pixel(x, y),
                (Rgba{uint8_t(index * 16), uint8_t(255 - index * 16), uint8_t(index), 255}))
                << x << "," << y;
        }
}

// An old mode of two colours without a palette: five pixels from bit 3 of the row, and a mask of
// the same depth that hides the last one. Colour 0 is the desktop's white, 1 its black.
TEST(SpriteFile, ReadsAnOldModeSpriteWithItsMask)
{
    const auto picture = readSpriteFile(
        asBytes(spriteFile(0, 0, 3, 7, 44, 48, 25, bytes({0x68, 0, 0, 0, 0x78, 0, 0, 0}))));
    ASSERT_TRUE(picture) << picture.message();
    ASSERT_EQ(picture->width(), 5);
    const Rgba white{255, 255, 255, 255};
    const Rgba black{0, 0, 0, 255};
    const Rgba expected[5] = {black, white, black, black, {255, 255, 255, 0}};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(picture->pixel(x, 0), expected[x]) << x;
}

TEST(SpriteFile, WritesOne32BitSpriteThatReadsBack)
{
    auto source = Raster::create(5, 3, PixelKind::Rgb8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            source->setPixel(x, y, {uint8_t(x * 50), uint8_t(y * 100), uint8_t(x + y), 255});
    const auto file = writeSpriteFile(*source);
    ASSERT_TRUE(file) << file.message();
    ASSERT_EQ(file->size(), 12 + 44 + 5 * 3 * 4u);
    const auto at = [&](size_t offset) {
        uint32_t value = 0;
        for (size_t index = 0; index < 4; ++index)
            value |= std::to_integer<uint32_t>((*file)[offset + index]) << (8 * index);
        return value;
    };
    EXPECT_EQ(at(0), 1u); // one sprite
    EXPECT_EQ(at(4), 16u); // from the area's start
    EXPECT_EQ(at(8), 16u + 44 + 60); // the first free word
    EXPECT_EQ(at(12 + 16), 4u); // five words a row
    EXPECT_EQ(at(12 + 20), 2u); // three rows
    EXPECT_EQ(at(12 + 40), modeWord(6));
    EXPECT_EQ(std::to_integer<int>((*file)[12 + 44 + 4]), 50); // red of the second pixel
    const auto again = readSpriteFile(asBytes(*file));
    ASSERT_TRUE(again) << again.message();
    EXPECT_EQ(*again, *source);
}

TEST(SpriteFile, RefusesDamagedFiles)
{
    const ByteBuffer row = bytes({1, 2, 3, 4});
    struct Case
    {
        const char* what;
        ByteBuffer file;
    };
    ByteBuffer cut = spriteFile(0, 0, 0, 31, 44, 44, modeWord(6), row);
    cut.resize(cut.size() - 1);
    const Case cases[] = {
        {"too short for the area", bytes({1, 0, 0, 0, 16})},
        {"no sprites", bytes({0, 0, 0, 0, 16, 0, 0, 0, 16, 0, 0, 0})},
        {"cut off", cut},
        {"unknown mode", spriteFile(0, 0, 0, 31, 44, 44, 3, row)},
        {"rows past the end", spriteFile(0, 1, 0, 31, 44, 44, modeWord(6), row)},
        {"part of a pixel", spriteFile(0, 0, 0, 30, 44, 44, modeWord(6), row)},
        {"mask past the end", spriteFile(0, 0, 0, 31, 44, 46, modeWord(6), row)},
    };
    for (const Case& one : cases)
        EXPECT_FALSE(readSpriteFile(asBytes(one.file))) << one.what;
}

} // namespace zel::sprite
