// Worked examples of the LIMBO decoder: hand-coded block trees whose pictures follow from the
// format's rules (no outside program reads LIMBO pictures).
#include "imageconv/limbo/Limbo.h"
#include "base/BitReader.h"

#include <gtest/gtest.h>

#include <array>

namespace zel::imageconv {

namespace {

// A picture of 2 x 2 range blocks without splits: fields of 1-bit domain codes, a 1-bit scale
// code (0.50 or 1.00), a 4-bit offset, 3-bit isometries and 8-bit greys.
struct LimboWriter
{
    BitWriter bits{BitOrder::LeastSignificantFirst};

    void uniform(int grey)
    {
        bits.bits(1, 1);
        bits.bits(uint32_t(grey), 8);
    }
    void mapped(int scaleCode, int offset, int isometry)
    {
        bits.bits(0, 1);
        bits.bits(0, 1); // domain (0, 0)
        bits.bits(0, 1);
        bits.bits(uint32_t(scaleCode), 1);
        bits.bits(offset < 0 ? 1 : 0, 1);
        bits.bits(uint32_t(offset < 0 ? -offset : offset), 4);
        bits.bits(uint32_t(isometry), 3);
    }
    ByteBuffer file(int kind, int extentU, int extentV, int endMark = 88)
    {
        bits.bits(uint32_t(endMark), 8);
        std::array<uint8_t, 34> header{};
        header[0] = 7 + 34 + 1;
        header[1] = uint8_t(kind);
        header[3] = uint8_t(extentU);
        header[5] = uint8_t(extentV);
        header[15] = 2; // blocks of 2 x 2
        header[16] = 1;
        header[18] = header[19] = 1;
        header[22] = 1;
        header[23] = 100;
        header[24] = 50;
        header[25] = 4;
        header[26] = 8;
        header[27] = 3;
        ByteBuffer out = toBuffer("LIMBO:\n");
        for (const uint8_t byte : header)
            out.push_back(std::byte{byte});
        append(out, asBytes(bits.buffer()));
        return out;
    }
};

} // namespace

TEST(Limbo, MappedBlocksScaleOffsetAndMirrorTheirDomain)
{
    // Blocks u-major over a 4 x 8 picture: the domain at (0, 0) is the four uniform quadrants.
    LimboWriter writer;
    writer.uniform(100); // (0, 0)
    writer.uniform(60); // (0, 2)
    writer.mapped(1, 0, 6); // (0, 4): scale 1, turned half round
    writer.mapped(0, -10, 0); // (0, 6): scale 0.50, offset -10
    writer.uniform(20); // (2, 0)
    writer.uniform(200); // (2, 2)
    writer.uniform(7); // (2, 4)
    writer.uniform(7); // (2, 6)
    const ByteBuffer file = writer.file(1, 4, 8);
    auto picture = limbo::read(asBytes(file));
    ASSERT_TRUE(picture) << picture.message();
    ASSERT_EQ(picture->kind(), PixelKind::Gray8);
    ASSERT_EQ(picture->width(), 4);
    ASSERT_EQ(picture->height(), 8);
    const auto at = [&](int u, int v) { return int(picture->row(v)[size_t(u)]); };
    EXPECT_EQ(at(0, 0), 100);
    EXPECT_EQ(at(3, 3), 200);
    // Isometry 6: [[100, 60], [20, 200]] becomes [[200, 20], [60, 100]].
    EXPECT_EQ(at(0, 4), 200);
    EXPECT_EQ(at(0, 5), 20);
    EXPECT_EQ(at(1, 4), 60);
    EXPECT_EQ(at(1, 5), 100);
    // 0.50 x 100 - 10 = 40; 0.50 x 20 - 10 = 0.
    EXPECT_EQ(at(0, 6), 40);
    EXPECT_EQ(at(1, 7), 90);
    EXPECT_EQ(at(1, 6), 0);
    EXPECT_EQ(at(2, 6), 7);
    EXPECT_EQ(limbo::read(asBytes(file))->samples().size(), 32u); // a second decoding agrees
    EXPECT_EQ(*limbo::read(asBytes(file)), *picture);

    for (size_t length = 0; length < file.size(); ++length)
        EXPECT_FALSE(limbo::read(Bytes(file).first(length)));
    for (size_t at = 0; at < file.size(); ++at) {
        ByteBuffer changed = file;
        changed[at] ^= std::byte{0xA5};
        (void)limbo::read(asBytes(changed));
    }
}

TEST(Limbo, ColourPlanesFollowOneAnotherAndTheEndMarkCounts)
{
    LimboWriter writer;
    for (const int grey : {10, 20, 30, 40, 50, 60})
        writer.uniform(grey);
    auto picture = limbo::read(asBytes(writer.file(2, 4, 6)));
    ASSERT_TRUE(picture) << picture.message();
    ASSERT_EQ(picture->width(), 4);
    ASSERT_EQ(picture->height(), 2);
    EXPECT_EQ(picture->pixel(0, 0), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(picture->pixel(3, 1), (Rgba{40, 50, 60, 255}));

    LimboWriter unmarked;
    for (int block = 0; block < 6; ++block)
        unmarked.uniform(1);
    EXPECT_FALSE(limbo::read(asBytes(unmarked.file(2, 4, 6, 87))));
    EXPECT_FALSE(limbo::read(asBytes("LIMBA:\n")));
}

} // namespace zel::imageconv
