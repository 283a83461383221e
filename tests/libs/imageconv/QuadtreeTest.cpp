/*
 * Holds the quadtree writers and readers to netpbm's MRF tools, to small files worked out bit by
 * bit, and to PNM files that must come back unchanged from PRF. Damaged PRF data comes last: cut
 * files must be refused, altered ones need only return.
 */
#include "imageconv/quadtree/Quadtree.h"
#include "imageconv/Zgraphc.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

class MrfWithNetpbm : public testing::TestWithParam<std::pair<int, int>>
{
};

TEST_P(MrfWithNetpbm, BothWaysByteForByte)
{
    const auto [width, height] = GetParam();
    const Raster source = test::testPicture(width, height, PixelKind::Bit);
    const ByteBuffer bitmap = pnm::write(source);
    const ByteBuffer ours = quadtree::writeMrf(source).value();
    EXPECT_EQ(ours, test::judge("pbmtomrf", {}, asBytes(bitmap)));
    EXPECT_EQ(pnm::read(asBytes(test::judge("mrftopbm", {}, asBytes(ours)))).value(), source);
    EXPECT_EQ(quadtree::read(asBytes(ours)).value(), source);
}

// Sizes around the 64-pixel square that MRF codes: one exact square, a picture reaching 6 columns
// into a second, a single pixel, and 4 by 3 squares partly filled.
INSTANTIATE_TEST_SUITE_P(Sizes, MrfWithNetpbm,
    testing::Values(std::pair{64, 64}, std::pair{70, 33}, std::pair{1, 1}, std::pair{200, 130}),
    [](const auto& info) {
        return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
    });

TEST(Quadtree, WorkedExamples)
{
    Raster white = Raster::create(64, 64, PixelKind::Bit).value();
    const ByteBuffer whiteFile = quadtree::writeMrf(white).value();
    ASSERT_EQ(whiteFile.size(), 14u);
    // After 13 header bytes one byte codes the whole square: bits 11, then zeros as filling. The
    // black pixel below gives bits 10, so the second bit is the colour.
    EXPECT_EQ(whiteFile[13], std::byte(0xC0));
    Raster black = Raster::create(1, 1, PixelKind::Bit).value();
    black.row(0)[0] = 1;
    EXPECT_EQ(quadtree::writeMrf(black).value().back(), std::byte(0x80));

    // One grey channel of 8 bits, all 200: k = 8 in four bits, then the value.
    const ByteBuffer grey = toBuffer("P5\n4 4\n255\n" + std::string(16, char(200)));
    const ByteBuffer prf = quadtree::writePrfFromPnm(asBytes(grey)).value();
    ASSERT_EQ(prf.size(), 13u + 2);
    // 1000 (k), 11001000 (200) and four filling bits make 10001100 10000000.
    EXPECT_EQ(prf[13], std::byte(0x8C));
    EXPECT_EQ(prf[14], std::byte(0x80));
}

TEST(Quadtree, PrfRoundTripsKeepTheirDepth)
{
    for (const char* header : {"P6\n67 70\n255\n", "P5\n67 70\n15\n", "P6\n67 70\n3\n"}) {
        std::string file = header;
        // The space is at index 5 and maxval starts 4 further on, which holds only for a two-digit
        // height.
        const int maxval
            = std::stoi(std::string(header).substr(std::string(header).rfind(' ', 9) + 4));
        const int samples = header[1] == '6' ? 3 : 1;
        for (int index = 0; index < 67 * 70 * samples; ++index)
            file += char((index * 37 / 11 + index / 300) % (maxval + 1));
        const ByteBuffer prf = quadtree::writePrfFromPnm(asBytes(file)).value();
        EXPECT_EQ(quadtree::readToPnm(asBytes(prf)).value(), toBuffer(file)) << header;
    }
    // Unlike 255, 15 and 3, 100 is not one less than a power of two.
    EXPECT_FALSE(quadtree::writePrfFromPnm(asBytes("P5\n2 2\n100\nabcd")));
}

TEST(Quadtree, RefusesDamagedFiles)
{
    const ByteBuffer file = quadtree::writePrf(test::testPicture(90, 70, PixelKind::Rgb8)).value();
    for (size_t length = 0; length < file.size(); length += 11)
        EXPECT_FALSE(quadtree::decode(Bytes(file).first(length))) << length;
    uint32_t seed = 99;
    for (int round = 0; round < 200; ++round) {
        ByteBuffer mutated = file;
        seed = seed * 1103515245 + 12345;
        // The mask runs from 1 to 255, never 0, so the chosen byte does change.
        mutated[(seed >> 8) % mutated.size()] ^= std::byte(1 + (seed >> 24) % 255);
        (void)quadtree::decode(asBytes(mutated));
    }
}

} // namespace zel::imageconv
