#include "convert/Conversion.h"
#include "convert/Loader.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"
#include "magick/Image.h"

#include <gtest/gtest.h>

namespace zel::convert {

namespace {

// Our test picture as a PNG file, written by ImageMagick with these options (a coder prefix such
// as "PNG8:" for a palette).
std::filesystem::path writePicture(const test::ScratchFolder& folder, const std::string& name,
    const std::vector<std::string>& options = {}, const std::string& coder = "")
{
    const Raster picture = test::testPicture(40, 30, PixelKind::Rgb8);
    std::string file = "P6\n40 30\n255\n";
    file.append(reinterpret_cast<const char*>(picture.samples().data()), picture.samples().size());
    std::vector<std::string> arguments{folder.write("picture.ppm", file).string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(coder + (folder / name).string());
    test::judge(test::convertProgram(), arguments);
    return folder / name;
}

std::filesystem::path convertTo(
    std::string_view extension, const std::filesystem::path& source, const test::ScratchFolder& out)
{
    ConversionRequest request{.targetRow = targetRowFor(Category::Images, extension),
        .folder = out.path(),
        .files = {source}};
    request.options = targetOptionsFrom(request.settings, *imageTarget(request.targetRow));
    DefaultAnswers answers;
    const auto outcomes = convertSelection(request, answers, answers);
    EXPECT_EQ(outcomes.at(0).state, FileState::Converted) << outcomes.at(0).reason;
    return outcomes.at(0).state == FileState::Converted ? outcomes[0].written.at(0)
                                                        : std::filesystem::path();
}

std::string fileSays(const std::filesystem::path& file)
{
    return std::string(asText(asBytes(test::judge("file", {"-b", file.string()}))));
}

} // namespace

// ".bga" and ".vga" are uncompressed Windows bitmaps that keep the source's depth and palette:
// `file` knows them and ImageMagick decodes the same pixels.
TEST(GbmTargets, BitmapNamesKeepTheSourcesDepthAndPixels)
{
    const test::ScratchFolder folder;
    struct Case
    {
        std::string source;
        std::vector<std::string> options;
        std::string coder;
        std::string header;
    };
    for (const Case& c : {Case{"photo.png", {}, "", "Windows 3.x format, 40 x 30 x 24"},
             Case{"few.png", {"-colors", "16"}, "PNG8:", "Windows 3.x format, 40 x 30 x 4"}}) {
        const auto source = writePicture(folder, c.source, c.options, c.coder);
        for (std::string_view extension : {".bga", ".vga"}) {
            SCOPED_TRACE(c.source + " " + std::string(extension));
            const test::ScratchFolder out;
            const auto written = convertTo(extension, source, out);
            ASSERT_FALSE(written.empty());
            const std::string said = fileSays(written);
            EXPECT_NE(said.find("PC bitmap, " + c.header), std::string::npos) << said;
            EXPECT_EQ(said.find("compression"), std::string::npos) << said;
            const auto copy = out / "copy.bmp";
            std::filesystem::copy_file(written, copy);
            EXPECT_EQ(test::decodeWithMagick(copy), test::decodeWithMagick(source));
        }
    }
}

// ".iax" is the picture's grey levels, one byte a pixel from the top row, without a header; read
// back at its size it is ImageMagick's own grey of the source, and the loader reads it once the
// size is known.
TEST(GbmTargets, ImageAccessFilesAreHeaderlessGrey)
{
    const test::ScratchFolder folder;
    const auto source = writePicture(folder, "photo.png");
    const test::ScratchFolder out;
    const auto written = convertTo(".iax", source, out);
    ASSERT_FALSE(written.empty());
    const ByteBuffer bytes = readFile(written).value();
    EXPECT_EQ(
        bytes, test::judge(test::convertProgram(), {source.string(), "-depth", "8", "gray:-"}));
    auto again = loadPicture(written, {.rawWidth = 40, .rawHeight = 30});
    ASSERT_TRUE(again) << again.message();
    EXPECT_EQ(again->image.width(), 40);
    EXPECT_EQ(again->image.height(), 30);
}

// A sprite file of one 32-bit sprite, which our sprite reader takes back through the loader.
TEST(GbmTargets, SpriteFilesReadBackThroughTheLoader)
{
    const test::ScratchFolder folder;
    const auto source = writePicture(folder, "photo.png");
    const test::ScratchFolder out;
    const auto written = convertTo(".spr", source, out);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(std::filesystem::file_size(written), 12 + 44 + 40 * 30 * 4u);
    auto again = loadPicture(written);
    ASSERT_TRUE(again) << again.message();
    EXPECT_EQ(again->reader, "Zgraphb");
    EXPECT_EQ(
        again->image.toRaster(PixelKind::Rgb8).value(), test::testPicture(40, 30, PixelKind::Rgb8));
}

} // namespace zel::convert
