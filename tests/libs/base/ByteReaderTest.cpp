/*
 * Checks the byte and bit readers on short inputs whose results can be worked out by hand. Running
 * out of data throws nothing: the readers give zeros or an empty result, and ok() turns false. The
 * bit cases also feed each value read to a BitWriter of the same order, which must rebuild the
 * input.
 */
#include "base/ByteReader.h"
#include "base/BitReader.h"

#include <gtest/gtest.h>

namespace zel {

TEST(ByteReader, ReadsBothByteOrdersAndStopsAtTheEnd)
{
    const ByteBuffer data = toBuffer(std::string("\x01\x02\x03\x04\x05", 5));
    ByteReader in(data);
    EXPECT_EQ(in.u16le(), 0x0201);
    EXPECT_EQ(in.u16be(), 0x0304);
    EXPECT_TRUE(in.ok());
    // One byte, 05, is left where four are wanted. The result is 0, not 5, and atEnd() below shows
    // that the leftover byte is not offered again.
    EXPECT_EQ(in.u32le(), 0u) << "a read past the end yields zero";
    EXPECT_FALSE(in.ok());
    EXPECT_TRUE(in.atEnd());
}

TEST(ByteReader, ExpectConsumesOnlyOnAMatch)
{
    const ByteBuffer data = toBuffer("LOGO!");
    ByteReader in(data);
    // Three letters match before the fourth differs, and still the position stays at 0, so another
    // mark can be tried at the same place.
    EXPECT_FALSE(in.expect("LOGA"));
    EXPECT_EQ(in.position(), 0u);
    EXPECT_TRUE(in.expect("LOGO"));
    EXPECT_EQ(in.u8(), '!');
    EXPECT_EQ(in.bytes(10).size(), 0u);
    EXPECT_FALSE(in.ok());
}

// Both lists run in step, one expected value for each width. The widths must add up to 32, or the
// written bytes could not equal the four read.
struct BitCase
{
    BitOrder order;
    std::vector<int> widths;
    std::vector<uint32_t> expected;
};

class BitReaderCases : public testing::TestWithParam<BitCase>
{
};

TEST_P(BitReaderCases, ReadsFieldsAndWritesThemBack)
{
    const ByteBuffer data = toBuffer(std::string("\xA5\x3C\xFF\x01", 4));
    BitReader in(data, GetParam().order);
    BitWriter out(GetParam().order);
    for (size_t index = 0; index < GetParam().widths.size(); ++index) {
        const uint32_t value = in.bits(GetParam().widths[index]);
        EXPECT_EQ(value, GetParam().expected[index]) << "field " << index;
        out.bits(value, GetParam().widths[index]);
    }
    EXPECT_EQ(out.take(), data);
}

// The third byte, 3C, is 00111100. Most significant first, 3 bits give 001 = 1, then 11100 and FF
// make 0x1CFF. Least significant first, the low 3 bits give 100 = 4, and the remaining 00111 lies
// below FF: 0xFF * 32 + 7 = 0x1FE7.
INSTANTIATE_TEST_SUITE_P(BothOrders, BitReaderCases,
    testing::Values(
        BitCase{BitOrder::MostSignificantFirst, {4, 4, 3, 13, 8}, {0xA, 0x5, 1, 0x1CFF, 1}},
        BitCase{BitOrder::LeastSignificantFirst, {4, 4, 3, 13, 8}, {0x5, 0xA, 4, 0x1FE7, 1}},
        BitCase{BitOrder::MostSignificantFirst, {32}, {0xA53CFF01}}),
    [](const auto& info) {
        std::string name = info.param.order == BitOrder::MostSignificantFirst
            ? "MostSignificantFirst"
            : "LeastSignificantFirst";
        // GoogleTest needs unique names, and two cases share an order; the widths tell them apart.
        for (const int width : info.param.widths)
            name += "_" + std::to_string(width);
        return name;
    });

// Only the low bits of a value that a field's width holds are written, whatever lies above them.
TEST(BitWriter, WritesOnlyTheFieldsWidth)
{
    for (const BitOrder order : {BitOrder::MostSignificantFirst, BitOrder::LeastSignificantFirst}) {
        BitWriter out(order);
        out.bits(0xFFFFFFF5, 3); // 101
        out.bits(0xFFFFFF00, 6); // 000000
        out.bits(0x7FFFFFFF, 31);
        const ByteBuffer written = out.take();
        // 3 + 6 + 31 = 40 bits, five bytes. The ninth bit written is still a zero: it is the top
        // bit of the second byte in one order (7F) and the lowest in the other (FE).
        const ByteBuffer expected = order == BitOrder::MostSignificantFirst
            ? toBuffer(std::string("\xA0\x7F\xFF\xFF\xFF", 5))
            : toBuffer(std::string("\x05\xFE\xFF\xFF\xFF", 5));
        EXPECT_EQ(written, expected) << int(order);
    }
}

TEST(BitReader, PastTheEndGivesZerosAndMarksOverrun)
{
    const ByteBuffer data = toBuffer("\xFF");
    BitReader in(data);
    // Eight ones, then four zeros for the missing bits. 0xFF0 rather than 0x0FF also shows that
    // the default order is most significant first.
    EXPECT_EQ(in.bits(12), 0xFF0u);
    EXPECT_FALSE(in.ok());
}

} // namespace zel
