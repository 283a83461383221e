/*
 * Tests palettes from file bytes to the edited picture and to the cells of the grid. The RIFF and
 * JASC formats are written and read back, while the other formats are built by hand here and only
 * read. Further tests take the palette of a picture, change an entry, recolour the picture with it
 * and compare the order of entries with the colour table that ImageMagick reports. Full palettes
 * of 256 colours are used often, because that is the largest size accepted.
 */
#include "viewer/palette/PaletteDialog.h"
#include "viewer/palette/PaletteFiles.h"

#include "support/TestSupport.h"
#include "viewer/Picture.h"
#include "viewer/save/Save.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <sstream>

namespace zel::viewer {

namespace {

// Red equals the index, so every entry is different and a swapped or lost one shows up. Entry 40
// is (40, 215, 24), as 280 % 256 = 24. The count must not exceed 256, or the components leave the
// range of QColor.
Palette rainbow(size_t count)
{
    Palette palette;
    for (size_t index = 0; index < count; ++index)
        palette.push_back(QColor(int(index), int(255 - index), int(index * 7 % 256)));
    return palette;
}

// Reads four bytes, lowest first. The caller must make sure that at + 3 is within the buffer. Each
// byte is widened before its shift, so the top one cannot run into a sign bit.
uint32_t le32(const ByteBuffer& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16
        | uint32_t(bytes[at + 3]) << 24;
}

TEST(PaletteFiles, RiffAndJascAreWrittenAndReadBackWhole)
{
    const Palette colours = rainbow(256);
    const ByteBuffer riff = writeRiffPalette(colours);
    // The size is 24 bytes of headers, 256 entries of 4 bytes and 4 closing bytes: 24 + 1024 + 4 =
    // 1052. The RIFF size at 4 leaves out the first 8 bytes, giving 1044, and the data size at 16
    // counts from byte 20, giving 1032.
    ASSERT_EQ(riff.size(), 1052u);
    EXPECT_EQ(le32(riff, 4), 1044u);
    EXPECT_EQ(le32(riff, 16), 1032u);
    EXPECT_EQ(le32(riff, 1048), 0u) << "the closing zero bytes are kept";
    auto fromRiff = readPalette(riff, PaletteFormat::WindowsOrPaintShop);
    ASSERT_TRUE(fromRiff);
    EXPECT_EQ(*fromRiff, colours);

    const std::string jasc = writeJascPalette({QColor(255, 0, 0), QColor(1, 2, 3)});
    EXPECT_EQ(jasc, "JASC-PAL\r\n0100\r\n2\r\n255 0 0\r\n1 2 3\r\n");
    auto fromJasc
        = readPalette(asBytes(writeJascPalette(colours)), PaletteFormat::WindowsOrPaintShop);
    ASSERT_TRUE(fromJasc);
    EXPECT_EQ(*fromJasc, colours);
    // The header promises 300 colours but only one follows.
    EXPECT_FALSE(readPalette(asBytes(std::string("JASC-PAL\r\n0100\r\n300\r\n1 2 3\r\n")),
        PaletteFormat::WindowsOrPaintShop));
    EXPECT_FALSE(readPalette(asBytes(std::string("nothing")), PaletteFormat::WindowsOrPaintShop));
}

TEST(PaletteFiles, SwatchesTablesAndStudioKeepTheir256thColour)
{
    const Palette colours = rainbow(256);
    // The count is big-endian here: the bytes 1 and 0 mean 256.
    ByteBuffer aco{std::byte(0), std::byte(1), std::byte(1), std::byte(0)};
    ByteBuffer act;
    std::string hpl = "Palette\r\nVersion 4.0\r\n-----------\r\n";
    // The text is longer than 29 characters, so resize cuts into the dashes; with the line break
    // added, the first colour starts at offset 31.
    hpl.resize(29, ' ');
    hpl += "\r\n";
    for (const QColor& colour : colours) {
        // Each swatch is five 16-bit values: the colour space 0 for RGB, three components and an
        // unused one. Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535.
        for (const int value :
            {0, colour.red() * 257, colour.green() * 257, colour.blue() * 257, 0}) {
            aco.push_back(std::byte(value >> 8));
            aco.push_back(std::byte(value & 0xff));
        }
        for (const int value : {colour.red(), colour.green(), colour.blue()})
            act.push_back(std::byte(value));
        hpl += std::to_string(colour.red()) + " " + std::to_string(colour.green()) + " "
            + std::to_string(colour.blue()) + "\r\n";
    }
    for (const auto& [bytes, format] : {std::pair{asBytes(aco), PaletteFormat::PhotoshopSwatches},
             std::pair{asBytes(act), PaletteFormat::Fireworks},
             std::pair{asBytes(hpl), PaletteFormat::CfStudio}}) {
        auto read = readPalette(bytes, format);
        ASSERT_TRUE(read) << int(format);
        EXPECT_EQ(*read, colours) << int(format);
    }
}

// A palette that states more colours than a picture's table holds is refused in Chinese, with
// the count that the file states.
TEST(PaletteFiles, MoreThan256ColoursAreRefusedInChinese)
{
    // All 300 colours are really present, so the refusal can only come from their number.
    std::string jasc = "JASC-PAL\r\n0100\r\n300\r\n";
    for (int i = 0; i < 300; ++i)
        jasc += "1 2 3\r\n";
    const char header[] = "RIFF\0\0\0\0PAL data\0\0\0\0\0\x03";
    ByteBuffer riff;
    // The literal contains zero bytes, so it is copied by its size and not as a C string; i + 1
    // leaves out the terminating zero.
    for (size_t i = 0; i + 1 < sizeof header; ++i)
        riff.push_back(std::byte(header[i]));
    // 2C 01 is 0x012C, little-endian for 300, and the 1200 bytes added below are room for 300
    // entries of 4.
    riff.push_back(std::byte(0x2C));
    riff.push_back(std::byte(0x01));
    riff.resize(riff.size() + 1200);
    for (const Bytes file : {asBytes(jasc), asBytes(riff)}) {
        auto read = readPalette(file, PaletteFormat::WindowsOrPaintShop);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.message(), "调色板最多可有 256 种颜色，此文件声明了 300 种。");
    }
}

TEST(PaletteFiles, EditsReachThePicture)
{
    QImage picture(4, 2, QImage::Format_RGBA8888);
    picture.fill(Qt::red);
    picture.setPixelColor(3, 1, Qt::green);
    const auto colours = paletteOf(picture);
    ASSERT_TRUE(colours);
    ASSERT_EQ(colours->size(), 2u);
    Palette edited = *colours;
    // Entry 1 must be the green of pixel (3, 1), the second colour met in the picture.
    edited[1] = Qt::blue;
    const QImage result = recoloured(picture, *colours, edited);
    EXPECT_EQ(result.pixelColor(3, 1), QColor(Qt::blue));
    EXPECT_EQ(result.pixelColor(0, 0), QColor(Qt::red));
    QImage many(300, 1, QImage::Format_RGBA8888);
    // From x = 256 on, green becomes 1, so all 300 colours are distinct although red starts again
    // at 0.
    for (int x = 0; x < 300; ++x)
        many.setPixelColor(x, 0, QColor(x % 256, x / 256, 0));
    EXPECT_FALSE(paletteOf(many)) << "more than 256 colours have no palette";
}

// The colour table of a file as ImageMagick lists it, entry by entry.
Palette colourMapOf(const std::filesystem::path& file)
{
    const std::string said
        = zel::test::textOf(zel::test::judge("identify", {"-verbose", file.string()}));
    const std::regex entry(R"(^\s+(\d+): \(\s*(\d+),\s*(\d+),\s*(\d+)\))");
    Palette table;
    // If the output has no "Colormap:" heading, find returns npos and substr throws
    // std::out_of_range, which GoogleTest reports as a failure.
    std::istringstream lines(said.substr(said.find("Colormap:")));
    for (std::string line; std::getline(lines, line);) {
        std::smatch found;
        if (!std::regex_search(line, found, entry))
            continue;
        // Entries are taken only while their numbers run on from 0; the first one out of sequence
        // ends the table.
        if (std::stoul(found[1]) != table.size())
            break;
        table.push_back(QColor(std::stoi(found[2]), std::stoi(found[3]), std::stoi(found[4])));
    }
    return table;
}

TEST(PaletteFiles, CellsFollowTheColourTableOfTheFileThroughAnEdit)
{
    const zel::test::ScratchFolder folder;
    const auto gif = folder / "r.gif";
    zel::test::judge(zel::test::convertProgram(), {"rose:", "-colors", "20", gif.string()});
    const Palette table = colourMapOf(gif);
    // A GIF colour table has a power of two as its length, so 20 colours may be listed as 32
    // entries. Only the first 20 are compared.
    ASSERT_GE(table.size(), 20u);
    auto loaded = loadPicture(gif);
    ASSERT_TRUE(loaded);
    const auto colours = paletteOf(loaded->picture);
    ASSERT_TRUE(colours);
    ASSERT_EQ(colours->size(), 20u);
    const ByteBuffer riff = writeRiffPalette(*colours);
    for (size_t index = 0; index < 20; ++index) {
        EXPECT_EQ((*colours)[index], table[index]) << "cell " << index;
        // Entries start at byte 24 and take 4 bytes each, so entry 3 has its red, green and blue
        // at 36, 37 and 38.
        const auto* saved = reinterpret_cast<const uchar*>(riff.data()) + 24 + 4 * index;
        EXPECT_EQ(QColor(saved[0], saved[1], saved[2]), table[index]) << "saved entry " << index;
    }
    Palette edited = *colours;
    edited[3] = QColor(1, 2, 3);
    const auto out = folder / "edited.gif";
    ASSERT_TRUE(writePicture(recoloured(loaded->picture, *colours, edited), out, "GIF"));
    const Palette written = colourMapOf(out);
    ASSERT_GE(written.size(), 20u);
    // The edit must change entry 3 in place: the other entries keep their positions in the written
    // file.
    for (size_t index = 0; index < 20; ++index)
        EXPECT_EQ(written[index], edited[index]) << "written entry " << index;
}

TEST(PaletteGrid, FindsTheCellUnderThePointer)
{
    EXPECT_EQ(paletteCellAt(paletteCellRect(0).center(), 20), 0);
    EXPECT_EQ(paletteCellAt(paletteCellRect(19).center(), 20), 19);
    // Cell 19 is the last of 20, so 12 pixels to the right of its centre there is nothing to hit.
    EXPECT_EQ(paletteCellAt(paletteCellRect(19).center() + QPoint(12, 0), 20), -1);
    // Cell 15 ends the first row; cell 16 starts the next one and must not be found beside it.
    EXPECT_EQ(paletteCellAt(paletteCellRect(15).center() + QPoint(12, 0), 20), -1)
        << "no seventeenth column";
    // A point in the margin before the first cell belongs to none.
    EXPECT_EQ(paletteCellAt({2, 2}, 20), -1);
}

} // namespace

} // namespace zel::viewer
