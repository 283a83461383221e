#include "base/SafeFile.h"
#include "convert/Conversion.h"
#include "convert/Loader.h"
#include "core/formats/TargetTables.h"
#include "magick/Image.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::convert {

namespace {

// A picture black on its left half and white on its right.
std::filesystem::path halves(const test::ScratchFolder& folder, int width, int height)
{
    auto picture = Raster::create(width, height, PixelKind::Rgb8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t value = x < width / 2 ? 0 : 255;
            picture->setPixel(x, y, {value, value, value, 255});
        }
    const auto path = folder / "halves.png";
    EXPECT_TRUE(magick::Image::fromRaster(*picture)->writeFile(path, {.coder = "PNG"}));
    return path;
}

ConversionRequest requestFor(std::string_view extension, std::string_view writer,
    const std::filesystem::path& folder, const std::filesystem::path& source)
{
    ConversionRequest request;
    const auto rows = core::targetRows(Category::Images);
    for (size_t index = 0; index < rows.size(); ++index)
        if (rows[index].extension == extension && rows[index].writer.name == writer)
            request.targetRow = int(index);
    request.folder = folder;
    request.files = {source};
    return request;
}

ByteBuffer convertOne(ConversionRequest request)
{
    request.options = targetOptionsFrom(
        request.settings, core::targetRows(Category::Images)[size_t(request.targetRow)]);
    DefaultAnswers answers;
    const auto outcomes = convertSelection(request, answers, answers);
    EXPECT_EQ(outcomes.size(), 1u);
    if (outcomes.empty() || outcomes[0].state != FileState::Converted) {
        ADD_FAILURE() << (outcomes.empty() ? "" : outcomes[0].reason);
        return {};
    }
    return readFile(outcomes[0].written.at(0)).value();
}

// The Spectrum's screen, alone or inside a 48K snapshot after the snapshot's header: the black
// half is ink, the white half paper, and our screen reader gives the picture back.
TEST(HomeComputerTargets, SpectrumScreensAndSnapshotsHoldThePicture)
{
    const test::ScratchFolder folder;
    const auto source = halves(folder, 64, 48);
    struct Case
    {
        std::string_view extension;
        size_t header;
        size_t size;
    };
    for (const Case& one :
        {Case{".scr", 0, 6912}, Case{".sna", 27, 27 + 49152}, Case{".z80", 30, 30 + 49152}}) {
        SCOPED_TRACE(one.extension);
        const test::ScratchFolder out;
        const ByteBuffer file = convertOne(
            requestFor(one.extension, "misc" + std::string(one.extension), out.path(), source));
        ASSERT_EQ(file.size(), one.size);
        // The first pixel row: 16 bytes of ink, then 16 of paper (the scaling may blur the two
        // bytes at the edge); every attribute is black on white.
        for (size_t column = 0; column < 32; ++column) {
            if (column < 15 || column > 16) {
                EXPECT_EQ(std::to_integer<int>(file[one.header + column]), column < 16 ? 0xFF : 0)
                    << column;
            }
        }
        EXPECT_EQ(std::to_integer<int>(file[one.header + 6144]), 0x38);
        EXPECT_EQ(std::to_integer<int>(file[one.header + 6911]), 0x38);
        if (one.extension == ".z80") {
            // Version 1: a program counter that is not zero, and memory stored plainly.
            EXPECT_EQ(std::to_integer<int>(file[6]) | std::to_integer<int>(file[7]) << 8, 0x8000);
            EXPECT_EQ(std::to_integer<int>(file[12]) & 0x20, 0);
        }
    }
    // Our loader shows the screen of each again.
    for (const std::string extension : {".scr", ".sna", ".z80", ".sp"}) {
        SCOPED_TRACE(extension);
        const test::ScratchFolder out;
        convertOne(requestFor(extension, "misc" + extension, out.path(), source));
        auto again = loadRaster(out / ("halves" + extension));
        ASSERT_TRUE(again) << again.message();
        EXPECT_EQ(again->width(), 256);
        EXPECT_LT(again->pixel(10, 100).green, 60);
        EXPECT_GT(again->pixel(250, 100).green, 150);
    }
}

TEST(HomeComputerTargets, AsciiArtDrawsWithTheRampOrTheUsersText)
{
    const test::ScratchFolder folder;
    const auto source = halves(folder, 16, 8);
    struct Case
    {
        std::string text;
        int quantize;
        int inverse;
        std::string expected;
    };
    for (const Case& one :
        {Case{"", 0, 0, "@@@@    \n@@@@    \n"}, Case{"ab", 0, 0, "abab    \nabab    \n"},
            Case{"xyz", 1, 1, "    xyzx\n    yzxy\n"}, Case{"", 1, 0, "####    \n####    \n"}}) {
        SCOPED_TRACE(one.text);
        const test::ScratchFolder out;
        ConversionRequest request = requestFor(".txt", "text.ascii-art", out.path(), source);
        request.settings.txt.width = 8;
        request.settings.txt.height = 2;
        request.settings.txt.buffer = one.text;
        request.settings.txt.quantize = one.quantize;
        request.settings.txt.inverse = one.inverse;
        const ByteBuffer file = convertOne(request);
        EXPECT_EQ(std::string(asText(asBytes(file))), one.expected);
    }
    // Without a size: a column a pixel and a line every two rows.
    const test::ScratchFolder out;
    const ByteBuffer file = convertOne(requestFor(".txt", "text.ascii-art", out.path(), source));
    EXPECT_EQ(file.size(), size_t(16 + 1) * 4);
}

} // namespace

} // namespace zel::convert
