#include "imageconv/Zgraphc.h"
#include "imageconv/atari/Atari.h"
#include "imageconv/pnm/Pnm.h"
#include "imageconv/small/Small.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

namespace {

// A picture of at most 16 colours, each channel a multiple of 255 / 7 as the Atari ST shows it.
Raster sixteenColours(int width, int height)
{
    Raster picture = Raster::create(width, height, PixelKind::Rgb8).value();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int colour = (x / 7 + y / 3) % 16;
            const auto level = [](int value) { return uint8_t((value * 255 + 3) / 7); };
            picture.setPixel(
                x, y, {level(colour & 7), level((colour * 3) & 7), level(colour >> 1), 255});
        }
    return picture;
}

} // namespace

TEST(Degas, ReadsWhatNetpbmWritesAsNetpbmReadsIt)
{
    test::ScratchFolder folder;
    const Raster source = sixteenColours(320, 200);
    const ByteBuffer pi1 = test::judge("ppmtopi1", {}, asBytes(pnm::write(source)));
    auto ours = atari::readDegas(asBytes(pi1));
    ASSERT_TRUE(ours) << ours.message();
    EXPECT_EQ(*ours, pnm::read(asBytes(test::judge("pi1toppm", {}, asBytes(pi1)))).value());
    EXPECT_EQ(*ours, source);
    // The file keeps the machine's eight levels.
    const auto file = folder.write("picture.pi1", asBytes(pi1));
    ASSERT_TRUE(zPBM(file, folder / "picture.ppm"));
    const ByteBuffer written = readFile(folder / "picture.ppm").value();
    EXPECT_TRUE(asText(asBytes(written)).starts_with("P3\n320 200\n7\n"));
    EXPECT_EQ(pnm::read(asBytes(written)).value(), source);
}

TEST(Degas, DrawsMediumResolutionAndArtDirectorAndRefusesOthers)
{
    ByteBuffer medium(2 + 32 + 32000, std::byte(0));
    medium[1] = std::byte(1);
    medium[2 + 2 * 3] = std::byte(0x07); // colour 3: red 7
    medium[2 + 32] = std::byte(0xFF); // first group: plane 0 all set for pixels 0-7
    medium[2 + 34] = std::byte(0xF0); // plane 1 set for pixels 0-3
    const Raster picture = atari::readDegas(asBytes(medium)).value();
    EXPECT_EQ(picture.width(), 640);
    EXPECT_EQ(picture.pixel(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(picture.pixel(5, 0), (Rgba{0, 0, 0, 255}));
    medium[1] = std::byte(2);
    EXPECT_FALSE(atari::readDegas(asBytes(medium)));

    ByteBuffer art(32512, std::byte(0));
    art[0] = std::byte(0x80); // pixel 0: planes 0 and 1, colour 3
    art[2] = std::byte(0x80);
    const Raster drawn = atari::readArtDirector(asBytes(art)).value();
    EXPECT_EQ(drawn.pixel(0, 0), (Rgba{0, 109, 255, 255})); // 0 3 7 of 7
}

TEST(Stad, UnpacksRunsByColumnsAndRows)
{
    // Packed by columns: one id run of 256 bytes fills column 0 from row 0 to row 255.
    std::string file = "pM86";
    file += std::string("\x01\xAA\x02", 3);
    file += std::string("\x01\xFF", 2);
    file += std::string("\x02\x0F\x03", 3); // special run: 0x0F four times
    const Raster picture = atari::readStad(asBytes(file)).value();
    EXPECT_EQ(picture.row(255)[0], 1);
    EXPECT_EQ(picture.row(255)[1], 0);
    EXPECT_EQ(picture.row(259)[7], 1);
    EXPECT_EQ(picture.row(259)[0], 0);
    EXPECT_EQ(picture.row(260)[7], 0);
    file[3] = '5';
    const Raster rows = atari::readStad(asBytes(file)).value();
    EXPECT_EQ(rows.row(3)[8 * 15], 1);
    EXPECT_FALSE(atari::readStad(asBytes("pM87")));
}

TEST(NokiaLogos, ReadWhatNetpbmWritesAtTheirOwnSize)
{
    const Raster source = test::testPicture(72, 14, PixelKind::Bit);
    const ByteBuffer bitmap = pnm::write(source);
    EXPECT_EQ(
        small::readNokiaLogo(asBytes(test::judge("pbmtonokia", {"-fmt", "NOL"}, asBytes(bitmap))))
            .value(),
        source);
    const Raster group = test::testPicture(40, 9, PixelKind::Bit);
    EXPECT_EQ(small::readNokiaGroupGraphic(
                  asBytes(test::judge("pbmtonokia", {"-fmt", "NGG"}, asBytes(pnm::write(group)))))
                  .value(),
        group);
    EXPECT_FALSE(small::readNokiaLogo(asBytes("NOL")));
}

TEST(Grob, ReadsHexRowsLowestBitLeftmost)
{
    // 10 pixels wide: two bytes a row. "1F" gives pixels 0 (1), then 4-7 (F).
    const std::string file = "%%HP: T(3);\nGROB 10 2 1F300000";
    const Raster picture = small::readGrob(asBytes(file)).value();
    EXPECT_EQ(picture.width(), 10);
    const std::vector<uint8_t> first(picture.row(0).begin(), picture.row(0).end());
    EXPECT_EQ(first, (std::vector<uint8_t>{1, 0, 0, 0, 1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(small::readGrob(asBytes("GROB 10 2 1F")));
    EXPECT_FALSE(small::readGrob(asBytes("nothing here")));
}

TEST(Mavica, GreyGroupsAndTheBitmapImageMagickReads)
{
    test::ScratchFolder folder;
    ByteBuffer thumbnail(48 * 16 * 6, std::byte(128));
    thumbnail[0] = std::byte(255); // first pixel white
    const Raster picture = small::readMavica(asBytes(thumbnail)).value();
    EXPECT_EQ(picture.pixel(1, 0), (Rgba{128, 128, 128, 255}));
    EXPECT_EQ(picture.pixel(0, 0), (Rgba{255, 255, 255, 255}));
    const auto file = folder.write("thumb.411", asBytes(thumbnail));
    auto blob = seePBM(file);
    ASSERT_TRUE(blob) << blob.message();
    EXPECT_EQ(blob->kind, BlobKind::Bmp);
    EXPECT_EQ(blob->bytes.size(), 9270u);
    EXPECT_EQ(
        test::decodeWithMagick(folder.write("thumb.bmp", asBytes(blob->bytes))), picture.toRgba8());
}

TEST(GimpBrush, KeepsItsChannelsInTheTarga)
{
    test::ScratchFolder folder;
    for (const int bytesPerPixel : {1, 4}) {
        std::string brush;
        const auto put32 = [&brush](uint32_t value) {
            for (int shift = 24; shift >= 0; shift -= 8)
                brush += char(value >> shift & 0xFF);
        };
        put32(28 + 6);
        put32(2);
        put32(300);
        put32(3);
        put32(uint32_t(bytesPerPixel));
        brush += "GIMP";
        put32(25);
        brush += std::string("brush", 6);
        for (int index = 0; index < 300 * 3 * bytesPerPixel; ++index)
            brush += char(index * 7 % 251);
        const Raster picture = small::readBrush(asBytes(brush)).value();
        const auto tga = folder.write("brush.tga", asBytes(small::writeTga(picture).value()));
        EXPECT_EQ(test::decodeWithMagick(tga), picture.toRgba8()) << bytesPerPixel;
        if (bytesPerPixel == 4) {
            EXPECT_EQ(picture.pixel(0, 0), (Rgba{0, 7, 14, 21}));
        }
    }
}

TEST(Vic, TakesRowColoursFromTheEndOfTheColourBlock)
{
    ByteBuffer file(5122, std::byte(0));
    const size_t blockF = 2;
    file[blockF + 4256] = std::byte(0x12); // row 0: value 0 is colour 1, value 1 colour 2
    file[blockF + 4000] = std::byte(0x50); // row 0: value 3 is colour 5
    file[2 + 4352] = std::byte(0x1B); // first byte of the memory image, row 0: values 0 1 2 3
    file[blockF + 3328] = std::byte(0x06); // value 2: colour 6
    const Raster picture = small::readVic(asBytes(file)).value();
    EXPECT_EQ(picture.width(), 300);
    EXPECT_EQ(picture.pixel(0, 0), (Rgba{240, 240, 240, 255}));
    EXPECT_EQ(picture.pixel(5, 0), (Rgba{208, 0, 32, 255}));
    EXPECT_EQ(picture.pixel(6, 0), (Rgba{0, 0, 208, 255}));
    EXPECT_EQ(picture.pixel(11, 0), (Rgba{0, 240, 0, 255}));
}

TEST(SmallReaders, SurviveTruncatedFiles)
{
    const ByteBuffer logo = test::judge("pbmtonokia", {"-fmt", "NOL"},
        asBytes(pnm::write(test::testPicture(72, 14, PixelKind::Bit))));
    for (size_t length = 0; length < 200; ++length) {
        (void)small::readNokiaLogo(Bytes(logo).first(std::min(length, logo.size())));
        (void)small::readGrob(
            asBytes(std::string("GROB 131 9 FFFFFFFFFFFFFFFFFFFFFF").substr(0, length % 40)));
        (void)atari::readStad(
            asBytes(std::string("pM86\x01\x02\x03\x01", 8).substr(0, length % 9)));
        (void)atari::readDegas(Bytes(logo).first(std::min(length, logo.size())));
        (void)small::readBrush(Bytes(logo).first(std::min(length, logo.size())));
    }
}

// Sixel pictures of many colours as netpbm and ImageMagick write them: ImageMagick draws the same
// pixels.
TEST(Sixel, ReadsWhatNetpbmAndImageMagickWriteAsImageMagickDrawsThem)
{
    test::ScratchFolder folder;
    const auto source = folder / "source.ppm";
    test::judge(test::convertProgram(),
        {"-size", "61x29", "plasma:fractal", "-seed", "5", "-colors", "60", source.string()});
    const ByteBuffer pixmap = readFile(source).value();
    const std::vector<std::pair<std::string, ByteBuffer>> written{
        {"ppmtosixel", test::judge("ppmtosixel", {}, asBytes(pixmap))},
        {"ImageMagick", test::judge(test::convertProgram(), {source.string(), "SIXEL:-"})},
    };
    for (const auto& [writer, data] : written) {
        SCOPED_TRACE(writer);
        auto ours = small::readSixel(asBytes(data));
        ASSERT_TRUE(ours) << ours.message();
        // Its coder gives the colours only to a picture it writes, not to raw pixels.
        const auto six = folder.write("picture.six", asBytes(data));
        test::judge(test::convertProgram(), {six.string(), (folder / "drawn.png").string()});
        EXPECT_EQ(*ours, test::decodeWithMagick(folder / "drawn.png"));
    }
}

// Runs of any length are drawn whole (ImageMagick's coder gives one pixel for a run past 2,047
// columns); sizes that the data cannot hold or that pass the largest picture fail before the
// pixels take memory.
TEST(Sixel, DrawsLongRunsAndRefusesSizesBeyondItsData)
{
    const std::string white = "\x1bPq#1;2;100;100;100#1!3000~-!3000~\x1b\\";
    auto wide = small::readSixel(asBytes(white));
    ASSERT_TRUE(wide) << wide.message();
    EXPECT_EQ(wide->width(), 3000);
    EXPECT_EQ(wide->height(), 12);
    EXPECT_EQ(wide->pixel(2999, 11), (Rgba{255, 255, 255, 255}));
    struct Refused
    {
        std::string data;
        std::string_view said;
    };
    for (const auto& [data, said] : {
             Refused{"\x1bPq\"1;1;37;65535#0!37~-\x1b\\", "claims 37x65535 pixels"},
             Refused{"\x1bPq#0!999999~!999999~\x1b\\", "too large"},
             Refused{"\x1bPq!1000~" + std::string(200'000, '-') + "~\x1b\\", "too large"},
         }) {
        SCOPED_TRACE(data.substr(0, 40));
        auto picture = small::readSixel(asBytes(data));
        ASSERT_FALSE(picture);
        EXPECT_NE(picture.message().find(said), std::string::npos) << picture.message();
    }
}

// No outside program reads calculator pictures: our own reader reads the writer's files back, and
// the layout's worked example (a TI-92 picture of 103 rows of 239 columns states 0x0C17 bytes
// and holds 3,090 bytes of pixels) holds for what the writer makes of such a picture.
TEST(TiPicture, ReadsBackWhatItWritesAndFollowsTheLayout)
{
    const Raster source = test::testPicture(239, 103, PixelKind::Bit);
    const ByteBuffer file = small::writeTi89Picture(source).value();
    ASSERT_EQ(file.size(), size_t(0x52 + 4 + 6 + 3090 + 3));
    EXPECT_EQ(asText(asBytes(file).first(8)), "**TI89**");
    EXPECT_EQ(std::to_integer<int>(file[0x48]), 0x10); // a picture variable
    EXPECT_EQ(std::to_integer<int>(file[0x56]), 0x0C);
    EXPECT_EQ(std::to_integer<int>(file[0x57]), 0x17);
    EXPECT_EQ(small::readTiPicture(asBytes(file)).value(), source);

    ByteBuffer damaged = file;
    damaged[0x60] ^= std::byte{0x01};
    EXPECT_FALSE(small::readTiPicture(asBytes(damaged)));
    for (size_t length = 0; length < file.size(); length += 7)
        EXPECT_FALSE(small::readTiPicture(asBytes(file).first(length)));
}

// A potential file is a GIF twice the picture's width: netpbm decodes it, the left half giving
// each pixel's high byte and the right half its low byte, for pictures wide enough that the LZW
// table fills and starts again.
TEST(Potential, NetpbmDecodesTheHighAndLowBytesOfEachPixel)
{
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{37, 11}, std::pair{300, 240}}) {
        SCOPED_TRACE(width);
        const Raster source = test::testPicture(width, height, PixelKind::Rgb8);
        const ByteBuffer file = small::writePotential(source).value();
        const Raster decoded
            = pnm::read(asBytes(test::judge("giftopnm", {}, asBytes(file)))).value();
        ASSERT_EQ(decoded.width(), width * 2);
        ASSERT_EQ(decoded.height(), height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgba colour = source.pixel(x, y);
                const unsigned value
                    = (299U * colour.red + 587U * colour.green + 114U * colour.blue) * 257U / 1000U;
                ASSERT_EQ(decoded.pixel(x, y).green, value >> 8) << x << "," << y;
                ASSERT_EQ(decoded.pixel(x + width, y).green, value & 0xFF) << x << "," << y;
            }
    }
}

// No outside program here reads page segments: our own reader reads the writer's files back.
// Every structured field begins with 0x5A and its length leads to the next, and a picture of more
// than 64 KiB of pixels spans several picture-data fields and image-data parameters.
TEST(PageSegment, ReadsBackWhatItWritesInWholeStructuredFields)
{
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{13, 7}, std::pair{1200, 500}}) {
        SCOPED_TRACE(width);
        const Raster source = test::testPicture(width, height, PixelKind::Bit);
        const ByteBuffer file = small::writePageSegment(source).value();
        int fields = 0;
        for (size_t at = 0; at < file.size(); ++fields) {
            ASSERT_EQ(std::to_integer<int>(file[at]), 0x5A) << at;
            at += 1
                + (std::to_integer<size_t>(file[at + 1]) << 8
                    | std::to_integer<size_t>(file[at + 2]));
        }
        EXPECT_EQ(fields, width == 1200 ? 10 : 8);
        EXPECT_EQ(small::readPageSegment(asBytes(file)).value(), source);
        for (size_t length = 0; length + 1 < file.size(); length += 97)
            EXPECT_FALSE(small::readPageSegment(asBytes(file).first(length)));
    }
}

} // namespace zel::imageconv
