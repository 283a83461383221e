/*
 * Tests the Palm picture database in both directions, with ImageMagick as the second reader and
 * writer. Pictures are written by palm::write, read back and compared with the source on a larger
 * white area, since the format enlarges small ones. The packing is also tested alone through pack
 * and unpack. The remaining tests change or cut finished files and expect a refusal, and take one
 * picture through the file-level conversions.
 */
#include "imageconv/palm/Palm.h"
#include "imageconv/Zgraphc.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

namespace {

// The picture at the top left of a white area of the given size.
Raster padded(const Raster& picture, int width, int height)
{
    // A new Bit raster holds zeros, which stand for white, so only the picture itself is copied.
    // It must not be larger than the area, as the loops run over the picture's size.
    Raster result = Raster::create(width, height, PixelKind::Bit).value();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            result.row(y)[size_t(x)] = picture.row(y)[size_t(x)];
    return result;
}

} // namespace

TEST(PalmDatabase, ImageMagickReadsWhatWeWriteBothWays)
{
    test::ScratchFolder folder;
    for (const bool compressed : {true, false}) {
        const Raster source = test::testPicture(170, 41, PixelKind::Bit);
        const auto file
            = folder.write("picture.pdb", asBytes(palm::write(source, compressed, "x").value()));
        // The picture comes back larger than it went in: 170 pixels of width become 176, a whole
        // number of bytes, and 41 rows become 160.
        EXPECT_EQ(test::decodeWithMagick(file), padded(source, 176, 160).toRgba8());
        EXPECT_EQ(palm::read(asBytes(readFile(file).value())).value(), padded(source, 176, 160));
    }
}

TEST(PalmDatabase, ReadsWhatImageMagickWrites)
{
    test::ScratchFolder folder;
    const Raster source = test::testPicture(160, 160, PixelKind::Bit);
    const auto bitmap = folder.write("in.pbm", asBytes(pnm::write(source)));
    const auto theirs = folder / "theirs.pdb";
    test::judge(test::convertProgram(), {bitmap.string(), "PDB:" + theirs.string()});
    auto read = palm::read(asBytes(readFile(theirs).value()));
    ASSERT_TRUE(read) << read.message();
    // Their file is judged by their own decoding of it, not by the source bitmap.
    EXPECT_EQ(read->toRgba8(), test::decodeWithMagick(theirs));
}

TEST(PalmDatabase, PacksRunsAsTheFormatSays)
{
    // 160 x 160 pixels at eight to the byte are 3200 bytes. A packet of two bytes covers a run of
    // at most 128, so 25 packets make 50 bytes. The control byte of a run is its length plus 127,
    // here 255.
    const ByteBuffer white(3200, std::byte(0));
    const ByteBuffer packed = palm::pack(asBytes(white));
    ASSERT_EQ(packed.size(), 50u);
    EXPECT_EQ(packed[0], std::byte(255));
    EXPECT_EQ(palm::unpack(asBytes(packed), 3200).value(), white);
    // Noise that packs no shorter than raw still reads back through the version byte.
    ByteBuffer noise;
    // Neighbouring bytes differ by 131 or 132 modulo 256, so there is no run to pack.
    for (int index = 0; index < 3200; ++index)
        noise.push_back(std::byte((index * 131 + index / 7) & 0xFF));
    EXPECT_EQ(palm::unpack(asBytes(palm::pack(asBytes(noise))), 3200).value(), noise);
    Raster noisy = Raster::create(160, 160, PixelKind::Bit).value();
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x)
            noisy.row(y)[size_t(x)] = uint8_t((x * 7 + y * 13 + x * y) % 3 == 0);
    EXPECT_EQ(palm::read(asBytes(palm::write(noisy, true, "n").value())).value(), noisy);
}

TEST(PalmDatabase, RefusesWrongDatabasesAndOversizedPictures)
{
    ByteBuffer file = palm::write(test::testPicture(10, 10, PixelKind::Bit), true, "x").value();
    ByteBuffer wrongType = file;
    // Byte 60 begins the type field of the database header.
    wrongType[60] = std::byte('x');
    EXPECT_FALSE(palm::read(asBytes(wrongType)));
    ByteBuffer wrongEntry = file;
    // The first record entry takes bytes 78 to 85: a four-byte offset, an attribute byte and a
    // three-byte id, whose last byte is changed here.
    wrongEntry[85] = std::byte(2);
    EXPECT_FALSE(palm::read(asBytes(wrongEntry)));
    // An entry that sends the image record past the end of the file.
    ByteBuffer wrongOffset = file;
    // The second byte of the big-endian offset, which moves the record to 8 MB or beyond.
    wrongOffset[79] = std::byte(0x80);
    EXPECT_FALSE(palm::read(asBytes(wrongOffset)));
    // 800 x 700 pixels need 70000 bytes, more than a 16-bit size can count.
    EXPECT_FALSE(palm::write(Raster::create(800, 700, PixelKind::Bit).value(), true, "x"));
    for (size_t length = 0; length < file.size(); length += 3)
        (void)palm::read(Bytes(file).first(length));
}

// A database whose picture data ends before the last row, packed or raw, or whose packets were
// changed so that they no longer fill the picture, is refused, not drawn with white rows.
TEST(PalmDatabase, RefusesPictureDataThatEndsEarly)
{
    for (const bool compressed : {true, false}) {
        const ByteBuffer file
            = palm::write(test::testPicture(160, 160, PixelKind::Bit), compressed, "x").value();
        // The whole file must read first, so that the refusals below come from the missing bytes
        // alone. A raw row has 20 bytes, so 40 missing bytes are two whole rows and one byte is
        // part of a row.
        ASSERT_TRUE(palm::read(asBytes(file)));
        for (const size_t missing : {size_t(1), size_t(40)})
            EXPECT_FALSE(palm::read(Bytes(file).first(file.size() - missing)))
                << compressed << " " << missing;
    }
    const ByteBuffer white(3200, std::byte(0));
    ByteBuffer packed = palm::pack(asBytes(white));
    // Byte 10 is the control byte of the sixth packet. The packets now give 3200 - 126 = 3074
    // bytes, fewer than asked for.
    packed[10] = std::byte(0x81); // a run of 128 bytes becomes one of 2
    EXPECT_FALSE(palm::unpack(asBytes(packed), 3200));
}

TEST(PalmDatabase, ConvertsThroughTheExport)
{
    test::ScratchFolder folder;
    const auto bitmap
        = folder.write("in.pbm", asBytes(pnm::write(test::testPicture(10, 10, PixelKind::Bit))));
    ASSERT_TRUE(convertPALM(bitmap, folder / "out.pdb", true));
    ASSERT_TRUE(zPBM(folder / "out.pdb", folder / "back.pbm"));
    const Raster back = pnm::read(asBytes(readFile(folder / "back.pbm").value())).value();
    // The 10 x 10 picture returns at the full size of 160 x 160.
    EXPECT_EQ(back.width(), 160);
    EXPECT_EQ(back.height(), 160);
}

} // namespace zel::imageconv
