#include "imageconv/pcpaint/PcPaint.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

namespace {

void put16(std::string& out, int value)
{
    out += char(value & 0xFF);
    out += char(value >> 8 & 0xFF);
}

// An 8-bit PC Paint picture with a palette, coded in two blocks of runs and literal bytes.
std::string pcPaintFile(int width, int height, bool withPalette)
{
    std::string file;
    put16(file, 0x1234);
    put16(file, width);
    put16(file, height);
    file += std::string(4, '\0');
    file += char(8);
    file += std::string("\xFF\x00", 2);
    file += char(withPalette ? 4 : 0); // palette type
    file += std::string("\0\0", 2);
    file += char(withPalette ? 3 : 0); // palette size 768, little-endian from byte 15
    if (withPalette)
        for (int index = 0; index < 256; ++index)
            file += std::string{char(index % 64), char((index * 3) % 64), char(63 - index % 64)};
    std::string pixels;
    for (int index = 0; index < width * height; ++index)
        pixels += char(index / 5 % 251 + 1);
    // Block one: literal bytes and a long run; block two: the rest, literally.
    const char marker = char(0);
    std::string first = pixels.substr(0, 10) + marker + char(0) + std::string("\x00\x00", 2);
    first.pop_back();
    first.pop_back();
    first += std::string{marker, char(20), char(9)};
    const std::string second = pixels.substr(30);
    put16(file, 2);
    for (const std::string& block : {first, second}) {
        put16(file, int(block.size()) + 5);
        file += std::string(2, '\0');
        file += marker;
        file += block;
    }
    return file;
}

} // namespace

TEST(Psion, RoundTripsBitmapsAndSplitsGreys)
{
    for (const int width : {10, 20, 33}) {
        const Raster bitmap = test::testPicture(width, 5, PixelKind::Bit);
        const ByteBuffer file = pcpaint::writePsion(bitmap).value();
        EXPECT_EQ(pcpaint::readPsion(asBytes(file)).value(), bitmap) << width;
    }
    EXPECT_EQ(pcpaint::psionChecksum(asBytes("123456789")), 0x31C3);
    // Greys: 0 to 62 black, 63 to 190 grey, lighter ones neither.
    Raster grey = Raster::create(3, 1, PixelKind::Gray8).value();
    grey.row(0)[0] = 62;
    grey.row(0)[1] = 63;
    grey.row(0)[2] = 191;
    const ByteBuffer file = pcpaint::writePsion(grey).value();
    ASSERT_EQ(file.size(), 8u + 24 + 2 + 2);
    EXPECT_EQ(file[32], std::byte(1));
    EXPECT_EQ(file[34], std::byte(2));
    EXPECT_FALSE(pcpaint::readPsion(asBytes("PIC\xDD")));
}

TEST(PcPaint, DecodesAsFfmpegDoes)
{
    test::ScratchFolder folder;
    const std::string file = pcPaintFile(37, 9, true);
    const Raster ours = pcpaint::readPcPaint(asBytes(file)).value();
    const auto path = folder.write("picture.pic", file);
    ByteBuffer theirs = test::judge("ffmpeg",
        {"-v", "error", "-f", "image2", "-c:v", "pictor", "-i", path.string(), "-f", "rawvideo",
            "-pix_fmt", "rgb24", "-"});
    // ffmpeg widens the six-bit palette into the low bits too; the format's own rule is times 4.
    for (std::byte& sample : theirs)
        sample &= std::byte(0xFC);
    const auto samples = ours.samples();
    EXPECT_EQ(theirs,
        ByteBuffer(reinterpret_cast<const std::byte*>(samples.data()),
            reinterpret_cast<const std::byte*>(samples.data() + samples.size())));
}

TEST(PcPaint, RunsPalettesAndLibraries)
{
    // Without a palette index k is grey k; the stored rows run bottom to top.
    const Raster grey = pcpaint::readPcPaint(asBytes(pcPaintFile(10, 3, false))).value();
    EXPECT_EQ(grey.pixel(0, 2), (Rgba{1, 1, 1, 255}));
    const Raster coloured = pcpaint::readPcPaint(asBytes(pcPaintFile(10, 3, true))).value();
    EXPECT_EQ(coloured.pixel(0, 2), (Rgba{4, 12, 248, 255}));
    EXPECT_EQ(coloured.pixel(0, 0).red, 4 * 9); // row 0 shows the last stored row, a run of 9
    std::string library(5000, 'x');
    library += pcPaintFile(10, 3, true);
    EXPECT_EQ(pcpaint::readGrasp(asBytes(library)).value(), coloured);
    EXPECT_FALSE(pcpaint::readGrasp(asBytes(std::string(10001, 'x') + pcPaintFile(10, 3, true))));
    std::string deep = pcPaintFile(10, 3, false);
    deep[10] = char(4);
    EXPECT_FALSE(pcpaint::readPcPaint(asBytes(deep)));
    const std::string file = pcPaintFile(37, 9, true);
    for (size_t length = 0; length < file.size(); length += 3)
        (void)pcpaint::readPcPaint(asBytes(file.substr(0, length)));
}

} // namespace zel::imageconv
