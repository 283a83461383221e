// Worked examples of the Japanese picture readers: small files coded by hand with the bit writer,
// their pictures worked out from the formats' rules. No outside program reads these formats.
#include "imageconv/japanese/Japanese.h"
#include "base/BitReader.h"
#include "imageconv/Zgraphc.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace zel::imageconv {

namespace {

// A 15-bit colour (green 10-14, red 5-9, blue 0-4) as the readers give it.
Rgba level(int colour)
{
    return Rgba{uint8_t((colour >> 5 & 31) * 8), uint8_t((colour >> 10 & 31) * 8),
        uint8_t((colour & 31) * 8), 255};
}

void text(BitWriter& out, std::string_view bytes)
{
    for (const char letter : bytes)
        out.bits(uint8_t(letter), 8);
}

void expectRows(const Raster& picture, const std::vector<std::vector<Rgba>>& rows)
{
    ASSERT_EQ(picture.height(), int(rows.size()));
    for (int y = 0; y < picture.height(); ++y) {
        ASSERT_EQ(picture.width(), int(rows[size_t(y)].size()));
        for (int x = 0; x < picture.width(); ++x)
            EXPECT_EQ(picture.pixel(x, y), rows[size_t(y)][size_t(x)]) << x << "," << y;
    }
}

// Every shorter copy and a run of single-byte changes end in a picture or an error.
void survivesDamage(const ByteBuffer& file, const std::function<void(Bytes)>& read)
{
    for (size_t length = 0; length < file.size(); ++length)
        read(Bytes(file).first(length));
    for (size_t at = 0; at < file.size(); ++at) {
        ByteBuffer changed = file;
        changed[at] ^= std::byte{0x5A};
        read(asBytes(changed));
    }
}

ByteBuffer piFile(int mode, int planes)
{
    BitWriter out;
    text(out, "Pi comment\x1A");
    text(out, std::string_view("\0", 1));
    out.bits(uint32_t(mode), 8);
    out.bits(1, 8); // vertical repeat
    out.bits(2, 8); // horizontal repeat
    out.bits(uint32_t(planes), 8);
    text(out, "ZEL ");
    out.bits(2, 16);
    out.bits(0xABCD, 16); // extension, skipped
    out.bits(4, 16);
    out.bits(2, 16);
    for (int index = 0; index < 16; ++index)
        text(out, std::string{char(index * 16), char(index * 8), char(255 - index * 16)});
    // First colours: t = 3 in row 0 (colour 13), t = 1 in row 13 (colour 12).
    out.bits(0b00, 2), out.bits(1, 1);
    out.bits(0b1, 1), out.bits(1, 1);
    out.bits(1, 2), out.bits(0b10, 2), out.bits(0, 1); // one row up, two pairs
    out.bits(1, 2); // the same place again: two colours follow
    out.bits(0b010, 3), out.bits(3, 2); // t = 7 after colour 12: colour 5
    out.bits(0b1, 1), out.bits(0, 1); // t = 0 after colour 5: colour 5
    out.bits(0, 1); // no further pair
    out.bits(2, 2), out.bits(0, 1); // two rows up, one pair
    return out.take();
}

} // namespace

TEST(JapanesePictures, PiCopiesPairsAndCodesColoursAgainstTheirLeftNeighbour)
{
    const ByteBuffer file = piFile(0, 4);
    auto picture = japanese::readPi(asBytes(file));
    ASSERT_TRUE(picture) << picture.message();
    const auto colour = [](int index) {
        return level((index * 8 / 8) << 10 | (index * 16 / 8) << 5 | (255 - index * 16) / 8);
    };
    const Rgba c13 = colour(13), c12 = colour(12), c5 = colour(5);
    // Stored 4 x 2, shown twice as wide.
    expectRows(
        *picture, {{c13, c13, c12, c12, c13, c13, c12, c12}, {c5, c5, c5, c5, c13, c13, c12, c12}});
    survivesDamage(file, [](Bytes bytes) { (void)japanese::readPi(bytes); });

    struct Refused
    {
        int mode;
        int planes;
    };
    for (const Refused refused : {Refused{1, 4}, Refused{0, 2}})
        EXPECT_FALSE(japanese::readPi(asBytes(piFile(refused.mode, refused.planes))));
    EXPECT_FALSE(japanese::readPi(asBytes("Xi\x1A")));
}

TEST(JapanesePictures, PiOf256BuiltInColoursRepeatsRowsByItsAspect)
{
    BitWriter out;
    text(out, "Pi\x1A");
    text(out, std::string_view("\0", 1));
    out.bits(0x80, 8); // the built-in palette
    out.bits(2, 8); // every row twice
    out.bits(1, 8);
    out.bits(8, 8);
    text(out, "ZEL ");
    out.bits(0, 16);
    out.bits(2, 16);
    out.bits(1, 16);
    out.bits(0b011110, 6), out.bits(8, 5); // t = 40 after colour 0: colour 216
    out.bits(0b1, 1), out.bits(0, 1); // t = 0 after colour 216: colour 216
    out.bits(0, 2), out.bits(0, 1); // the pair before, once
    auto picture = japanese::readPi(asBytes(out.take()));
    ASSERT_TRUE(picture) << picture.message();
    // Colour 216: green (216 >> 5 & 7) x 4, red (216 >> 2 & 7) x 4, blue (216 & 3) x 8.
    const Rgba colour{192, 192, 0, 255};
    expectRows(*picture, {{colour, colour}, {colour, colour}});
}

TEST(JapanesePictures, PicPaintsRunsChainsAndStretchesTheRows)
{
    constexpr int first = 0x1234, second = 0x0ABC;
    BitWriter out;
    text(out, "PIC\x1A");
    text(out, std::string_view("\0", 1));
    out.bits(0, 16);
    out.bits(15, 16);
    out.bits(3, 16);
    out.bits(2, 16);
    out.bits(0b00, 2); // length 1
    out.bits(0, 1), out.bits(first, 15); // a new colour at (0, 0)
    out.bits(1, 1); // a chain: one down and one right, then its end
    out.bits(3, 2), out.bits(0, 2), out.bits(0, 1);
    out.bits(0b01, 2); // length 2: one running pixel
    out.bits(0, 1), out.bits(second, 15), out.bits(0, 1);
    out.bits(0b10, 2), out.bits(0, 2); // length 3: (0, 1) and the chain's (1, 1)
    out.bits(1, 1), out.bits(1, 7), out.bits(0, 1); // the first colour from the cache
    out.bits(0b00, 2); // the last length runs past the end
    const ByteBuffer file = out.take();
    auto picture = japanese::readPic(asBytes(file));
    ASSERT_TRUE(picture) << picture.message();
    const Rgba a = level(first), b = level(second);
    // Stored rows a a b / b a a, each 3 pixels widened to 4.
    expectRows(*picture, {{a, a, a, b}, {b, b, a, a}});
    survivesDamage(file, [](Bytes bytes) { (void)japanese::readPic(bytes); });
}

TEST(JapanesePictures, Ml1RunsFollowStreamRowsOf160Pixels)
{
    BitWriter out;
    text(out, "100\x1A");
    text(out, std::string(6, '\0'));
    for (const int value : {0, 0, 3, 1})
        out.bits(uint32_t(value), 16);
    text(out, std::string(78, '\0'));
    out.bits(1, 2); // palette mode 1: two entries
    out.bits(1, 7);
    out.bits(0, 7), out.bits(8 * 81, 10); // full red
    out.bits(0, 7), out.bits(4 * 9 + 8, 10); // mid green, full blue
    const auto number = [&](int value) {
        int k = 1;
        while ((1 << (k + 1)) - 2 <= value)
            ++k;
        for (int one = 1; one < k; ++one)
            out.bit(true);
        out.bit(false);
        out.bits(uint32_t(value - ((1 << k) - 2)), k);
    };
    number(159), out.bits(0, 7); // colour 0 over stream row 0
    out.bits(1, 1), out.bits(0b100, 3), out.bits(0b110, 3); // chain to (1, 1), then its end
    number(159), out.bits(1, 7), out.bits(0, 1); // colour 1, picked up from the chain at (1, 1)
    number(16000);
    const ByteBuffer file = out.take();
    auto picture = japanese::readMl1(asBytes(file));
    ASSERT_TRUE(picture) << picture.message();
    const Rgba red{248, 0, 0, 255}, cyan{0, 120, 248, 255};
    expectRows(*picture, {{red, red, red, red}, {cyan, red, red, red}});
    survivesDamage(file, [](Bytes bytes) { (void)japanese::readMl1(bytes); });
}

TEST(JapanesePictures, BetaAndMakiFiles)
{
    std::string beta = "beta\n  2x1\n";
    beta += std::string("\x12\x34\x7F\xFF", 4);
    auto picture = japanese::readBeta(asBytes(beta));
    ASSERT_TRUE(picture) << picture.message();
    expectRows(*picture, {{level(0x1234), level(0x7FFF)}});
    EXPECT_FALSE(japanese::readBeta(asBytes("beta\r\n2 1\n\x12\x34\x7F\xFF")));

    // MAKI01B: block 0 of band 0 marks its first pair in row 0; every fourth row repeats it.
    std::string maki = "MAKI01B " + std::string(24, ' ');
    maki += std::string("\x00\x02\x00\x01\x00\x00", 6) + std::string(10, '\0');
    for (int index = 0; index < 16; ++index)
        maki += std::string{char(index * 16), char(index * 8), char(index * 4)};
    std::string flagA(1000, '\0');
    flagA[0] = char(0x80);
    maki += flagA + std::string("\x80\x00", 2) + "\x3A";
    auto screen = japanese::readMaki(asBytes(maki));
    ASSERT_TRUE(screen) << screen.message();
    ASSERT_EQ(screen->width(), 640);
    ASSERT_EQ(screen->height(), 400);
    const Rgba three{24, 48, 8, 255}, ten{80, 160, 40, 255}, zero{0, 0, 0, 255};
    for (const int y : {0, 4, 396}) {
        EXPECT_EQ(screen->pixel(0, y), three);
        EXPECT_EQ(screen->pixel(1, y), ten);
        EXPECT_EQ(screen->pixel(2, y), zero);
    }
    EXPECT_EQ(screen->pixel(0, 2), zero);
    survivesDamage(toBuffer(maki), [](Bytes bytes) { (void)japanese::readMaki(bytes); });
    survivesDamage(toBuffer(beta), [](Bytes bytes) { (void)japanese::readBeta(bytes); });
}

TEST(JapanesePictures, Q4BlocksAreCompletedWithTheirLastColour)
{
    // LZW codes of single bytes, five bits wide after two widening codes; the last one is not
    // output.
    const auto lzw = [](const std::vector<int>& symbols) {
        BitWriter out;
        out.bits(1, 3);
        out.bits(1, 4);
        for (const int symbol : symbols)
            out.bits(uint32_t(symbol + 2), 5);
        out.bits(2, 5);
        return out.take();
    };
    const auto block = [](const ByteBuffer& data, int halfPixels) {
        std::string header{char(data.size() & 0xFF), char(data.size() >> 8), 0, 0,
            char(halfPixels & 0xFF), char(halfPixels >> 8)};
        return header + std::string(asText(asBytes(data)));
    };
    std::vector<int> levels;
    for (int entry = 0; entry < 16; ++entry)
        for (const int value : {0, entry, 0, 15 - entry, 0, entry / 2})
            levels.push_back(value);
    const ByteBuffer palette = lzw(levels);
    std::string file = std::string(8, '\0') + std::string(3, '\0') + "MAJYO";
    file += char(palette.size() & 0xFF);
    file += char(palette.size() >> 8);
    file += std::string(4, '\0') + std::string(asText(asBytes(palette)));
    file += block(lzw({1, 16, 0, 5, 1, 0}), 65535); // r(1) = 2, then 17 of r(5) = 3
    file += block(lzw({4}), (256000 - 131070) / 2); // r(4) = 1
    auto picture = japanese::readQ4(asBytes(file));
    ASSERT_TRUE(picture) << picture.message();
    const auto colour = [](int entry) {
        return Rgba{uint8_t(entry * 17), uint8_t((15 - entry) * 17), uint8_t(entry / 2 * 17), 255};
    };
    const auto at = [&](int index) { return picture->pixel(index % 640, index / 640); };
    EXPECT_EQ(at(0), colour(2));
    EXPECT_EQ(at(1), colour(3));
    EXPECT_EQ(at(131069), colour(3));
    EXPECT_EQ(at(131070), colour(1));
    EXPECT_EQ(at(255999), colour(1));
    survivesDamage(toBuffer(file), [](Bytes bytes) { (void)japanese::readQ4(bytes); });
    EXPECT_FALSE(japanese::readQ4(asBytes(std::string(22, '\0'))));
}

TEST(JapanesePictures, TheExtensionChoosesTheReader)
{
    test::ScratchFolder folder;
    const ByteBuffer pi = piFile(0, 4);
    const auto source = folder.write("screen.PI", asBytes(pi));
    ASSERT_TRUE(zPBM(source, folder / "screen.ppm"));
    const Raster viaPair = test::decodeWithMagick(folder / "screen.ppm");
    EXPECT_EQ(viaPair.width(), 8);
    auto blob = seePBM(source);
    ASSERT_TRUE(blob) << blob.message();
    EXPECT_FALSE(zPBM(folder.write("screen.bet", asBytes(pi)), folder / "other.ppm"));
    EXPECT_FALSE(std::filesystem::exists(folder / "other.ppm"));
}

} // namespace zel::imageconv
