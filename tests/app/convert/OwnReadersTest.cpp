// Our own readers through the loader: a size that the file cannot fill is refused before the
// picture's memory is taken, and a file that ends before its picture does is damaged, failing a
// conversion and shown marked. The files are made by outside programs where one writes the
// format (ffmpeg, netpbm), and otherwise from the format's layout.
#include "convert/Loader.h"
#include "support/TestSupport.h"

#include "base/BitReader.h"
#include "base/DecodeScope.h"
#include "base/Raster.h"
#include "base/SafeFile.h"
#include "imageconv/pcpaint/PcPaint.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace zel::convert {

namespace {

namespace fs = std::filesystem;

void putU16be(ByteBuffer& bytes, size_t at, uint16_t value)
{
    bytes[at] = std::byte(value >> 8);
    bytes[at + 1] = std::byte(value & 0xFF);
}

ByteBuffer readAll(const fs::path& path)
{
    return readFile(path).value();
}

// A film of three colours, two frames each, by ffmpeg's RoQ encoder.
ByteBuffer roqFilm(const test::ScratchFolder& folder)
{
    const auto path = folder / "made.roq";
    test::judge("ffmpeg",
        {"-v", "error", "-f", "lavfi", "-i",
            "color=c=red:s=32x32:r=10:d=0.2[a];color=c=lime:s=32x32:r=10:d=0.2[b];"
            "color=c=blue:s=32x32:r=10:d=0.2[c];[a][b][c]concat=n=3",
            "-r", "10", "-c:v", "roqvideo", "-f", "roq", "-y", path.string()});
    return readAll(path);
}

ByteBuffer losslessJpeg(const test::ScratchFolder& folder)
{
    const auto source = folder / "made.png";
    test::judge(test::convertProgram(),
        {"-seed", "4", "-size", "64x48", "plasma:fractal", "PNG24:" + source.string()});
    const auto path = folder / "made.ljpg";
    test::judge("ffmpeg",
        {"-v", "error", "-i", source.string(), "-c:v", "ljpeg", "-pix_fmt", "yuvj444p", "-f",
            "image2", "-y", path.string()});
    return readAll(path);
}

// netpbm's ppmtoleaf, of a picture of many colours (24 bits a pixel).
ByteBuffer interleaf(const test::ScratchFolder&)
{
    const ByteBuffer picture = test::judge(test::convertProgram(),
        {"-seed", "2", "-size", "37x23", "plasma:fractal", "-depth", "8", "PPM:-"});
    return test::judge("ppmtoleaf", {}, asBytes(picture));
}

// LSS16: the signature, 32 x 32 pixels, sixteen colours of 6 bits, then rows of nybbles, low
// nybble first, of colours 1 to 15 (no two neighbours alike, and none the row's starting 0, so no
// runs).
ByteBuffer lss16()
{
    ByteBuffer bytes{std::byte(0x3D), std::byte(0xF3), std::byte(0x13), std::byte(0x14)};
    appendU16le(bytes, 32);
    appendU16le(bytes, 32);
    for (int colour = 0; colour < 16; ++colour)
        for (int channel = 0; channel < 3; ++channel)
            bytes.push_back(std::byte((colour * 4 + channel * 7) % 64));
    for (int row = 0; row < 32; ++row)
        for (int pair = 0; pair < 16; ++pair) {
            const auto colour = [&](int x) { return (x + row) % 15 + 1; };
            bytes.push_back(std::byte(colour(2 * pair) | colour(2 * pair + 1) << 4));
        }
    return bytes;
}

// A Spectrum screen with its bitmap and attributes of made-up patterns.
ByteBuffer zxScreen()
{
    ByteBuffer bytes;
    for (int index = 0; index < 6912; ++index)
        bytes.push_back(std::byte(index < 6144 ? (index * 37) % 251 : 0x38 | (index % 8)));
    return bytes;
}

// A Mavica thumbnail: 48 rows of 16 groups Y Y Y Y Cb Cr.
ByteBuffer mavica()
{
    ByteBuffer bytes;
    for (int index = 0; index < 48 * 16 * 6; ++index)
        bytes.push_back(std::byte(64 + (index * 13) % 128));
    return bytes;
}

// Our own Psion writer: four greys are two bitmaps, and the reader draws the first.
ByteBuffer psion()
{
    Raster picture = Raster::create(32, 16, PixelKind::Gray8).value();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            picture.row(y)[size_t(x)] = uint8_t((x * 8 + y * 16) % 256);
    return imageconv::pcpaint::writePsion(picture).value();
}

// BTPC of one component and no levels: the top grid is the picture, each sample a plain 8-bit
// difference from the one before.
ByteBuffer btpc()
{
    BitWriter bits;
    bits.bit(false); // no flag words
    bits.bit(false); // not Huffman coded
    bits.bits(8, 4);
    for (int sample = 0; sample < 16 * 8; ++sample)
        bits.bits(uint32_t(sample % 7), 8);
    ByteBuffer bytes = toBuffer(
        "btpc 5.a108L 8 16\n" + std::string("comment\0", 8) + std::string("\x00\xFF\x00\xFF", 4));
    append(bytes, asBytes(bits.take()));
    return bytes;
}

// A camera's mosaic of 243 rows after its header: COMET (5632 bytes, 512 samples a row) or DC25
// (the layout code 320 at 550, 256 samples a row after 15680 bytes).
ByteBuffer mosaic(int width)
{
    ByteBuffer bytes(width == 512 ? 5632 : 15680, std::byte(0));
    if (width == 256) {
        bytes[0] = std::byte('M');
        bytes[1] = std::byte('M');
        putU16be(bytes, 550, 320);
    }
    for (int row = 0; row < 243; ++row)
        for (int column = 0; column < width; ++column)
            bytes.push_back(std::byte(40 + (row * 3 + column * 5 + (row % 2) * 60) % 180));
    return bytes;
}

struct Cut
{
    std::string name; // with the extension that picks the reader
    std::function<ByteBuffer(const test::ScratchFolder&)> make;
    int percent;
    bool allFrames = false;
};

void PrintTo(const Cut& cut, std::ostream* out)
{
    *out << cut.name << " at " << cut.percent << "%";
}

class CutFiles : public testing::TestWithParam<Cut>
{
};

} // namespace

TEST_P(CutFiles, FailAConversionAndAreShownDamaged)
{
    const test::ScratchFolder folder;
    const Cut& cut = GetParam();
    const ByteBuffer bytes = cut.make(folder);
    const auto whole = folder.write(cut.name, asBytes(bytes));
    auto read = loadPicture(whole, {.allFrames = cut.allFrames});
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(read->damage, "");

    const auto copy = folder.write(
        "cut-" + cut.name, asBytes(bytes).first(bytes.size() * size_t(cut.percent) / 100));
    auto converted = loadPicture(copy, {.allFrames = cut.allFrames});
    ASSERT_FALSE(converted);
    // Damaged, or (where every byte holds pixels) a size that the bytes left cannot fill.
    const bool refused = Raster::isRefusedSize(converted.message());
    EXPECT_TRUE(DecodeScope::isDamaged(converted.message()) || refused) << converted.message();
    auto shown = loadPicture(copy, {.allFrames = cut.allFrames, .keepDamaged = true});
    ASSERT_EQ(bool(shown), !refused) << shown.message();
    if (shown) {
        EXPECT_NE(shown->damage, "");
    }
}

INSTANTIATE_TEST_SUITE_P(OwnReaders, CutFiles,
    testing::Values(Cut{"picture.ljpg", losslessJpeg, 50},
        Cut{"picture.lss", [](const auto&) { return lss16(); }, 50},
        Cut{"film.roq", roqFilm, 50, true},
        Cut{"screen.zxs", [](const auto&) { return zxScreen(); }, 30},
        Cut{"screen.zxs", [](const auto&) { return zxScreen(); }, 70},
        Cut{"thumbnail.411", [](const auto&) { return mavica(); }, 50},
        Cut{"picture.img", interleaf, 50}, Cut{"picture.iimg", interleaf, 70},
        Cut{"picture.pic", [](const auto&) { return psion(); }, 70},
        Cut{"picture.btp", [](const auto&) { return btpc(); }, 50},
        Cut{"picture.cmt", [](const auto&) { return mosaic(512); }, 50},
        Cut{"picture.k25", [](const auto&) { return mosaic(256); }, 50}));

// A cel is drawn with the palette of the same name beside it: here colour 1 is red, where the
// built-in palette has another.
TEST(OwnReaders, DrawACelWithThePaletteBesideIt)
{
    const test::ScratchFolder folder;
    ByteBuffer cel;
    appendU16le(cel, 2);
    appendU16le(cel, 1);
    cel.push_back(std::byte(0x11));
    const auto path = folder.write("e.cel", asBytes(cel));
    ByteBuffer palette(320, std::byte(0));
    palette[2] = std::byte(0xF0); // red 15, blue 0; green 0
    folder.write("e.kcf", asBytes(palette));
    auto picture = loadRaster(path);
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(picture->pixel(1, 0), (Rgba{255, 0, 0, 255}));
}

// A conversion takes every frame of a film, in order.
TEST(OwnReaders, ConvertEveryFrameOfARoqFilm)
{
    const test::ScratchFolder folder;
    const auto path = folder.write("clip.roq", asBytes(roqFilm(folder)));
    auto film = loadPicture(path, {.allFrames = true});
    ASSERT_TRUE(film) << film.message();
    ASSERT_EQ(film->image.frameCount(), 6);
    for (const auto& [frame, colour] : {std::pair{0, Rgba{255, 0, 0, 255}},
             {2, Rgba{0, 255, 0, 255}}, {5, Rgba{0, 0, 255, 255}}}) {
        const Rgba pixel
            = film->image.frame(frame).value().toRaster(PixelKind::Rgb8).value().pixel(16, 16);
        EXPECT_NEAR(pixel.red, colour.red, 24) << frame;
        EXPECT_NEAR(pixel.green, colour.green, 24) << frame;
        EXPECT_NEAR(pixel.blue, colour.blue, 24) << frame;
    }
}

// The header of a Nokia operator logo is skipped: one of zeros is a logo of 72 x 14.
TEST(OwnReaders, ReadANokiaLogoWhoseHeaderIsZeros)
{
    const test::ScratchFolder folder;
    std::string logo(20, '\0');
    for (int pixel = 0; pixel < 72 * 14; ++pixel)
        logo += pixel % 3 == 0 ? '1' : '0';
    auto picture = loadRaster(folder.write("logo.nol", logo));
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(picture->width(), 72);
    EXPECT_EQ(picture->height(), 14);
    EXPECT_EQ(picture->pixel(3, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(picture->pixel(4, 0), (Rgba{255, 255, 255, 255}));
}

// leaftoppm walked the rows of a picture of no width for minutes; the reader refuses it first.
TEST(OwnReaders, RefuseAnInterleafPictureOfNoWidth)
{
    const test::ScratchFolder folder;
    ByteBuffer bytes = interleaf(folder);
    putU16be(bytes, 18, 0);
    putU16be(bytes, 20, 0xFFFF);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(loadPicture(folder.write("empty.img", asBytes(bytes)), {.keepDamaged = true}));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

namespace {

bool madeTooLarge = false;

struct Claim
{
    std::string name;
    std::function<ByteBuffer(const test::ScratchFolder&)> make;
};

void PrintTo(const Claim& claim, std::ostream* out)
{
    *out << claim.name;
}

class SizeClaims : public testing::TestWithParam<Claim>
{
};

// The RoQ film with its info chunk (the one after the file header) set to 12000 x 12000.
ByteBuffer largeRoq(const test::ScratchFolder& folder)
{
    ByteBuffer bytes = roqFilm(folder);
    EXPECT_EQ(bytes[8], std::byte(0x01));
    EXPECT_EQ(bytes[9], std::byte(0x10));
    for (const size_t at : {size_t(16), size_t(18)}) {
        bytes[at] = std::byte(12000 & 0xFF);
        bytes[at + 1] = std::byte(12000 >> 8);
    }
    return bytes;
}

// The lossless JPEG with its SOF3 saying 12000 x 12000.
ByteBuffer largeLosslessJpeg(const test::ScratchFolder& folder)
{
    ByteBuffer bytes = losslessJpeg(folder);
    for (size_t at = 0; at + 9 < bytes.size(); ++at)
        if (bytes[at] == std::byte(0xFF) && bytes[at + 1] == std::byte(0xC3)) {
            putU16be(bytes, at + 5, 12000);
            putU16be(bytes, at + 7, 12000);
            return bytes;
        }
    ADD_FAILURE() << "ffmpeg wrote no SOF3";
    return bytes;
}

ByteBuffer tallInterleaf(const test::ScratchFolder& folder)
{
    ByteBuffer bytes = interleaf(folder);
    putU16be(bytes, 20, 0xFFFF);
    return bytes;
}

// A Softimage picture of 20000 x 20000 with one packet of compression type 5, which reads no
// bytes.
ByteBuffer largeSoftimage(const test::ScratchFolder&)
{
    ByteBuffer bytes(88, std::byte(0));
    bytes[0] = std::byte(0x53), bytes[1] = std::byte(0x80), bytes[2] = std::byte(0xF6);
    bytes[3] = std::byte(0x34);
    append(bytes, asBytes("PICT"));
    bytes.resize(bytes.size() + 12, std::byte(0));
    putU16be(bytes, 92, 20000);
    putU16be(bytes, 94, 20000);
    for (const int value : {0, 8, 5, 0xE0})
        bytes.push_back(std::byte(value));
    bytes.resize(124, std::byte(0));
    return bytes;
}

ByteBuffer largeVpb(const test::ScratchFolder&)
{
    ByteBuffer bytes(1024 + 48, std::byte(0x80));
    putU16be(bytes, 35, 12000);
    putU16be(bytes, 37, 12000);
    return bytes;
}

// The 15-bit PIC of 20000 x 20000 stretches to 26666 x 20000, above the largest picture.
ByteBuffer largePic(const test::ScratchFolder&)
{
    ByteBuffer bytes = toBuffer(std::string("PIC\x1A\0\0\0\0\x0F", 9));
    for (int side = 0; side < 2; ++side) {
        bytes.push_back(std::byte(20000 >> 8));
        bytes.push_back(std::byte(20000 & 0xFF));
    }
    bytes.resize(64, std::byte(0));
    return bytes;
}

} // namespace

// Each of these took gigabytes and seconds before it failed, or was reported loaded.
TEST_P(SizeClaims, AreRefusedBeforeThePictureIsMade)
{
    const test::ScratchFolder folder;
    const auto path = folder.write(GetParam().name, asBytes(GetParam().make(folder)));
    madeTooLarge = false;
    Raster::limitForTests(
        int64_t(64) << 20, [](int64_t, int64_t, int64_t) { madeTooLarge = true; });
    auto read = loadPicture(path, {.allFrames = true, .keepDamaged = true});
    Raster::limitForTests(Raster::maximumBytes, nullptr);
    ASSERT_FALSE(read);
    EXPECT_TRUE(Raster::isRefusedSize(read.message())) << read.message();
    EXPECT_FALSE(madeTooLarge);
}

INSTANTIATE_TEST_SUITE_P(OwnReaders, SizeClaims,
    testing::Values(Claim{"tall.img", tallInterleaf}, Claim{"large.roq", largeRoq},
        Claim{"large.pic", largeSoftimage}, Claim{"large.vpb", largeVpb},
        Claim{"large.ljpg", largeLosslessJpeg}, Claim{"stretched.pic", largePic},
        Claim{"tiny.bet",
            [](const auto&) { return toBuffer(std::string("beta\n20000 20000\n\0\0", 19)); }}));

} // namespace zel::convert
