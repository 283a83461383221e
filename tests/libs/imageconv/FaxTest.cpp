/*
 * Checks the fax readers and the SFF writer against outside programs: pbmtog3 codes pictures that
 * the readers must give back unchanged, and sfftobmp unpacks what the writer made. Both directions
 * use the same generated bitmap. Input without rows has to be refused, while damaged input only
 * has to end in some result.
 */
#include "imageconv/fax/Fax.h"
#include "imageconv/Zgraphc.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

namespace {

// A bitmap with long and short runs of both colours, rows wider than one make-up code.
Raster faxPicture(int width)
{
    // Row y changes colour about every 97 / (y + 1) pixels: runs of 97 in row 0, of 4 or 5 in row
    // 22. Past column 1800 every third row is inverted.
    Raster picture = Raster::create(width, 23, PixelKind::Bit).value();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < width; ++x)
            picture.row(y)[size_t(x)]
                = uint8_t(((x * (y + 1)) / 97 + (x > 1800 && y % 3 == 0)) % 2);
    return picture;
}

} // namespace

TEST(FaxReader, DecodesWhatNetpbmCodesInBothBitOrders)
{
    test::ScratchFolder folder;
    // pbmtog3 forces rows to 1728 pixels unless told -nofixedwidth, so the other two widths depend
    // on that option.
    for (const int width : {1728, 2700, 37}) {
        const Raster source = faxPicture(width);
        const ByteBuffer bitmap = pnm::write(source);
        const ByteBuffer msb = test::judge("pbmtog3", {"-nofixedwidth"}, asBytes(bitmap));
        const ByteBuffer lsb
            = test::judge("pbmtog3", {"-nofixedwidth", "-reversebits"}, asBytes(bitmap));
        EXPECT_EQ(fax::readPlainMsb(asBytes(msb)).value(), source) << width;
        EXPECT_EQ(fax::readPlainLsb(asBytes(lsb)).value(), source) << width;
        // Through the dispatcher, ".fax" is most significant bit first and ".001" the other way.
        const auto faxFile = folder.write("page.fax", asBytes(msb));
        const auto otherFile = folder.write("page.001", asBytes(lsb));
        ASSERT_TRUE(zPBM(faxFile, folder / "page.pbm"));
        EXPECT_EQ(pnm::read(asBytes(readFile(folder / "page.pbm").value())).value(), source);
        auto blob = seePBM(otherFile);
        ASSERT_TRUE(blob) << blob.message();
        EXPECT_EQ(pnm::read(asBytes(blob->bytes)).value(), source);
    }
}

TEST(FaxReader, RefusesDataWithoutRowsAndSurvivesDamage)
{
    EXPECT_FALSE(fax::readPlainMsb({}));
    EXPECT_FALSE(fax::readPlainMsb(asBytes(std::string(100, '\xFF'))));
    EXPECT_FALSE(fax::readBfx(asBytes(std::string(100, '\0'))));
    const ByteBuffer coded
        = test::judge("pbmtog3", {"-nofixedwidth"}, asBytes(pnm::write(faxPicture(300))));
    // A cut stream may still hold whole rows, so the result is ignored.
    for (size_t length = 0; length < coded.size(); length += 5)
        (void)fax::readPlainMsb(Bytes(coded).first(length));
    uint32_t seed = 7;
    for (int round = 0; round < 200; ++round) {
        ByteBuffer mutated = coded;
        seed = seed * 1103515245 + 12345;
        // The shift leaves 0 to 15 and the remainder 0 to 7, so exactly one bit flips; the first
        // round has 12, hence bit 4.
        mutated[(seed >> 8) % mutated.size()] ^= std::byte(1 << (seed >> 28) % 8);
        (void)fax::readPlainMsb(asBytes(mutated));
    }
}

TEST(SffWriter, SfftobmpReadsThePage)
{
    test::ScratchFolder folder;
    const Raster source = faxPicture(1728);
    const auto sff = folder.write("page.sff", asBytes(fax::writeSff(source).value()));
    test::judge("sfftobmp", {"-q", "-r", "-p", sff.string(), "-o", (folder / "page.pbm").string()});
    EXPECT_EQ(test::decodeWithMagick(folder / "page.pbm"), source.toRgba8());
}

TEST(SffWriter, CodesAWhiteRowInThreeBytesAndRefusesHugeSizes)
{
    Raster white = Raster::create(1728, 1, PixelKind::Bit).value();
    const ByteBuffer file = fax::writeSff(white).value();
    // 38 bytes come before the row, then its length byte, the code and two closing bytes. White
    // 1728 takes a 9-bit make-up code and the 8-bit code for zero: 17 bits, so three bytes.
    ASSERT_EQ(file.size(), 38u + 1 + 3 + 2);
    EXPECT_EQ(file[38], std::byte(3));
    // 70000 is more than a 16-bit width can hold.
    EXPECT_FALSE(fax::writeSff(Raster::create(70000, 1, PixelKind::Bit).value()));
}

} // namespace zel::imageconv
