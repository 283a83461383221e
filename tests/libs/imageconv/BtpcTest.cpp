// Worked examples of the BTPC reader: small streams coded by hand with the bit writer, their
// pictures worked out from the format's prediction rules (no outside program reads BTPC).
#include "imageconv/btpc/Btpc.h"
#include "base/BitReader.h"
#include "imageconv/pnm/Pnm.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

namespace {

// Header text, steps and ranges; the bit stream follows.
std::string header(std::string_view type, int rows, int columns, const std::string& ranges)
{
    return "btpc 5." + std::string(type) + " " + std::to_string(rows) + " "
        + std::to_string(columns) + "\n" + std::string("comment\0", 8) + ranges;
}

// A coder without flag words whose symbols are plain `bits`-bit numbers.
void plainCoder(BitWriter& out, int bits)
{
    out.bit(false); // no flag words
    out.bit(false); // not Huffman coded
    out.bits(uint32_t(bits), 4);
}

ByteBuffer file(const std::string& text, BitWriter& bits)
{
    ByteBuffer out = toBuffer(text);
    append(out, asBytes(bits.take()));
    return out;
}

void expectGrey(const Raster& picture, const std::vector<std::vector<int>>& rows)
{
    ASSERT_EQ(picture.height(), int(rows.size()));
    for (int y = 0; y < picture.height(); ++y) {
        ASSERT_EQ(picture.width(), int(rows[size_t(y)].size()));
        for (int x = 0; x < picture.width(); ++x) {
            const auto value = uint8_t(rows[size_t(y)][size_t(x)]);
            EXPECT_EQ(picture.pixel(x, y), (Rgba{value, value, value, 255})) << x << "," << y;
        }
    }
}

} // namespace

TEST(Btpc, TopGridDifferencesAndFlagWordRuns)
{
    // Levels 0: the top grid is the whole picture. Coder 0 has flag words: frequent symbol 5,
    // symbols of 8 bits, flag words of 5 bits, where 16 stands for two words of 15.
    BitWriter bits;
    bits.bit(true);
    bits.bits(5, 8);
    bits.bit(false), bits.bits(8, 4);
    bits.bit(false), bits.bits(5, 4);
    bits.bits(16, 5); // row 0: eight frequent symbols
    bits.bits(0, 5); // row 1: four coded differences
    for (const int difference : {1, 255, 0, 3})
        bits.bits(uint32_t(difference), 8);
    bits.bits(15, 5); // four frequent symbols
    const ByteBuffer bytes = file(header("a108L", 2, 8, std::string("\x00\xFF\x00\xFF", 4)), bits);
    auto pnm = btpc::readToPnm(asBytes(bytes));
    ASSERT_TRUE(pnm) << pnm.message();
    EXPECT_EQ(asText(asBytes(*pnm)).substr(0, 11), "P6\n8 2\n255\n");
    expectGrey(pnm::read(asBytes(*pnm)).value(),
        {{5, 10, 15, 20, 25, 30, 35, 40}, {6, 5, 5, 8, 13, 18, 23, 28}});
}

TEST(Btpc, ThreeComponentsAreWrittenInTheirPlaneOrder)
{
    BitWriter bits;
    for (const int first : {10, 100, 200}) {
        plainCoder(bits, 8);
        bits.bits(uint32_t(first), 8);
        bits.bits(5, 8);
    }
    const ByteBuffer bytes
        = file(header("a308X", 1, 2, std::string("\x00\xFF\x00\xFF\x00\xF0\x00\xFF", 8)), bits);
    const Raster picture = btpc::read(asBytes(bytes)).value();
    EXPECT_EQ(picture.pixel(0, 0), (Rgba{100, 10, 200, 255}));
    EXPECT_EQ(picture.pixel(1, 0), (Rgba{105, 15, 205, 255}));
}

TEST(Btpc, OneLevelIsPredictedFromTheShapeOfTheNeighbours)
{
    // Top grid 10 and 30 at (0, 0) and (0, 2); one level of lossless steps whose node flags are
    // all zero (a one-symbol table), so every other point is a prediction.
    BitWriter bits;
    plainCoder(bits, 8);
    bits.bits(10, 8);
    bits.bits(20, 8);
    for (int coder = 0; coder < 8; ++coder) {
        if (coder != 3) {
            plainCoder(bits, 0);
            continue;
        }
        bits.bit(false);
        bits.bit(true), bits.bits(0, 4), bits.bits(8, 4), bits.bits(0, 8);
    }
    const ByteBuffer bytes
        = file(header("a118L", 2, 4, std::string("\x01\x01\x00\xFF\x00\xFF", 6)), bits);
    auto picture = btpc::read(asBytes(bytes));
    ASSERT_TRUE(picture) << picture.message();
    // Centre (1, 1): shape code 3 without the point above, (10 + 30) / 2. Its top edge (0, 1):
    // code 1, (10 + 20) / 2; its left edge (1, 0): code 11, 10. The last column mirrors.
    expectGrey(*picture, {{10, 15, 30, 30}, {10, 20, 30, 30}});
}

TEST(Btpc, ASignedZeroIndexReconstructsAsThePrediction)
{
    // Top grid 100 and 100, one level of steps 6; every centre flag is 0x0C, whose index is a
    // symbol of 0 bits (0) followed by a sign bit of 1: minus 0, which the reduction by the
    // index count brings back to 0. Every sample is the prediction, 100.
    BitWriter bits;
    plainCoder(bits, 8);
    bits.bits(100, 8);
    bits.bits(0, 8);
    for (int coder = 0; coder < 8; ++coder) {
        if (coder != 3) {
            plainCoder(bits, 0);
            continue;
        }
        bits.bit(false);
        bits.bit(true), bits.bits(0, 4), bits.bits(8, 4), bits.bits(0x0C, 8);
    }
    for (int sign = 0; sign < 16; ++sign)
        bits.bit(true);
    const ByteBuffer bytes
        = file(header("a118L", 2, 4, std::string("\x06\x06\x00\xFF\x00\xFF", 6)), bits);
    auto picture = btpc::read(asBytes(bytes));
    ASSERT_TRUE(picture) << picture.message();
    expectGrey(*picture, {{100, 100, 100, 100}, {100, 100, 100, 100}});
}

TEST(Btpc, DamagedFilesEndInAPictureOrAnError)
{
    // Three components through the colour matrix, one level with Huffman tables and flag words.
    BitWriter bits;
    for (int component = 0; component < 3; ++component) {
        plainCoder(bits, 8);
        for (int point = 0; point < 9; ++point)
            bits.bits(uint32_t(point * 25 + component), 8);
    }
    for (int coder = 0; coder < 8; ++coder) {
        bits.bit(true), bits.bits(0, 8);
        bits.bit(true), bits.bits(2, 4), bits.bits(8, 4);
        bits.bits(1, 8), bits.bits(2, 8);
        bits.bits(0x3C, 8), bits.bits(3, 8), bits.bits(250, 8);
        bits.bit(false), bits.bits(5, 4);
    }
    for (int filler = 0; filler < 40; ++filler)
        bits.bits(0xA5, 8);
    const ByteBuffer bytes
        = file(header("a318Y", 6, 9,
                   "16384 0 0 0 16384 0 0 0 16384\n"
                       + std::string("\x03\x02\x00\xFF\x00\xFF\x00\xFF\x00\xFF", 10)),
            bits);
    auto whole = btpc::read(asBytes(bytes));
    ASSERT_TRUE(whole) << whole.message();
    for (size_t length = 0; length < bytes.size(); ++length)
        (void)btpc::read(Bytes(bytes).first(length));
    for (size_t at = 0; at < bytes.size(); ++at) {
        ByteBuffer changed = bytes;
        changed[at] ^= std::byte{0x5A};
        (void)btpc::read(asBytes(changed));
    }
    EXPECT_FALSE(btpc::read(asBytes("btpc 5.b108L 2 2\n")));
    EXPECT_FALSE(btpc::read(asBytes("btpc 4.a108L 2 2\n")));
}

} // namespace zel::imageconv
