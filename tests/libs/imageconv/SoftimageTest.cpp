/*
 * Feeds the Softimage and Bio-Rad readers files built byte by byte, plus one Softimage sample
 * compared with its PNG. Some go through the file converter, others straight to the readers, and
 * wrong or short data must be refused.
 */
#include "imageconv/softimage/Softimage.h"
#include "imageconv/Zgraphc.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

namespace zel::imageconv {

namespace {

// Makes a 104-byte header with the size at offset 92, high byte first, then appends the channel
// packets. Callers add the pixel data themselves.
std::string softimageHeader(int width, int height, const std::string& packets)
{
    std::string file("\x53\x80\xF6\x34", 4);
    file.resize(88, '\0');
    file += "PICT";
    file += {char(width >> 8), char(width), char(height >> 8), char(height)};
    file += std::string(8, '\0');
    return file + packets;
}

} // namespace

TEST(Softimage, ReadsTheSampleAsItsPngShowsIt)
{
    const auto picture = test::sample("softimage/4x4-simple-color.pic");
    if (picture.empty())
        GTEST_SKIP() << "the Softimage sample is not here";
    test::ScratchFolder folder;
    ASSERT_TRUE(zPBM(picture, folder / "picture.ppm"));
    EXPECT_EQ(test::decodeWithMagick(folder / "picture.ppm"),
        test::decodeWithMagick(test::sample("softimage/4x4-simple-color.png")));
}

TEST(Softimage, DecodesEachCodingOfAScanLine)
{
    // Raw RGBA, alpha dropped.
    std::string raw = softimageHeader(2, 2, std::string("\x00\x08\x00\xF0", 4));
    // Four pixels of four bytes: pixel (1, 1) is bytes 12 to 15, and its alpha of 15 is replaced
    // by 255.
    for (int index = 0; index < 16; ++index)
        raw += char(index);
    const Raster plain = softimage::readSoftimage(asBytes(raw)).value();
    EXPECT_EQ(plain.pixel(1, 1), (Rgba{12, 13, 14, 255}));

    // Mixed runs for colour (a 16-bit count of 3, then 0xFF: 128 pixels) and type 3 for alpha.
    std::string mixed = softimageHeader(131, 1, std::string("\x01\x08\x02\xE0\x00\x08\x03\x10", 8));
    // 0x80 takes its count from the next two bytes, while 0xFF means 0xFF - 127 = 128 pixels; 3 +
    // 128 fill the row of 131. The type 3 packet has no bytes here.
    mixed += std::string("\x80\x00\x03\x0A\x0B\x0C\xFF\x01\x02\x03", 10);
    const Raster runs = softimage::readSoftimage(asBytes(mixed)).value();
    EXPECT_EQ(runs.pixel(2, 0), (Rgba{10, 11, 12, 255}));
    EXPECT_EQ(runs.pixel(130, 0), (Rgba{1, 2, 3, 255}));
    // An overrun and a short file fail.
    std::string overrun = softimageHeader(4, 1, std::string("\x00\x08\x02\xE0", 4)) + "\x85";
    // 0x85 asks for 0x85 - 127 = 6 pixels in a row of 4.
    EXPECT_FALSE(softimage::readSoftimage(asBytes(overrun)));
    EXPECT_FALSE(softimage::readSoftimage(asBytes(raw.substr(0, raw.size() - 4))));
    for (size_t length = 0; length < mixed.size(); ++length)
        (void)softimage::readSoftimage(asBytes(mixed.substr(0, length)));
}

TEST(BioRad, ReadsTheFirstPictureAfterTheHeader)
{
    test::ScratchFolder folder;
    std::string file(76, '\0');
    file[0] = 3;
    file[2] = 2;
    file[4] = 2;
    file[14] = 1; // bytes
    // The file's mark, 12345, is stored low byte first: 0x39, then 0x30.
    file[54] = char(12345 & 0xFF);
    file[55] = char(12345 >> 8);
    file += std::string("\x01\x02\x03\x04\x05\x06", 6);
    file += std::string(6, '\x7F'); // the second picture
    // Softimage pictures end in .pic too, so the converter cannot choose the reader by extension
    // alone.
    const auto path = folder.write("cells.pic", file);
    ASSERT_TRUE(zPBM(path, folder / "cells.pgm"));
    const Raster picture = pnm::read(asBytes(readFile(folder / "cells.pgm").value())).value();
    EXPECT_EQ(picture.width(), 3);
    EXPECT_EQ(picture.row(1)[2], 6);
    // One less in the low byte spoils the mark, and the file is no longer accepted.
    file[54] = char(12344 & 0xFF);
    EXPECT_FALSE(softimage::readBioRad(asBytes(file)));
    EXPECT_FALSE(softimage::readBioRad(asBytes(file.substr(0, 80))));
}

} // namespace zel::imageconv
