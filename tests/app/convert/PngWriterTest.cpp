#include "convert/PngWriter.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"
#include "magick/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace zel::convert {

namespace {

Raster painted(int width, int height, PixelKind kind, const std::function<Rgba(int, int)>& colour)
{
    Raster picture = Raster::create(width, height, kind).value();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, colour(x, y));
    return picture;
}

Raster photograph()
{
    return test::testPicture(64, 48, PixelKind::Rgb8);
}

Raster withAlpha()
{
    return test::testPicture(64, 48, PixelKind::Rgba8);
}

Raster greyLevels()
{
    return painted(64, 8, PixelKind::Rgb8, [](int x, int y) {
        const auto level = uint8_t((x + 64 * y) % 256);
        return Rgba{level, level, level, 255};
    });
}

Raster blackAndWhite()
{
    return painted(30, 20, PixelKind::Rgb8, [](int x, int y) {
        const uint8_t level = (x / 3 + y) % 2 ? 255 : 0;
        return Rgba{level, level, level, 255};
    });
}

Raster tiny()
{
    return test::testPicture(3, 5, PixelKind::Rgb8);
}

// Large enough that its rows are compressed in pieces side by side: a photograph, and noise that
// deflate keeps in stored blocks.
Raster largePhotograph()
{
    return test::testPicture(1800, 1700, PixelKind::Rgb8);
}

Raster largeNoise()
{
    return painted(2400, 1300, PixelKind::Rgba8, [](int x, int y) {
        const uint32_t hash = (uint32_t(x) * 2654435761U) ^ (uint32_t(y) * 40503U + 0x9E37U);
        const uint32_t mixed = hash * 2246822519U ^ (hash >> 13);
        return Rgba{
            uint8_t(mixed), uint8_t(mixed >> 8), uint8_t(mixed >> 16), uint8_t(mixed >> 24)};
    });
}

Raster threeColours()
{
    return painted(30, 20, PixelKind::Rgba8, [](int x, int) {
        return x < 10 ? Rgba{255, 0, 0, 255} : x < 20 ? Rgba{0, 0, 255, 128} : Rgba{0, 200, 0, 255};
    });
}

// ImageMagick's account of a file handed on its input.
std::string identify(const ByteBuffer& file, const std::string& format)
{
    return std::string(asText(asBytes(test::judge(
        test::convertProgram(), {"PNG:-", "-format", format, "info:"}, asBytes(file)))));
}

bool hasChunk(const ByteBuffer& file, std::string_view name)
{
    return asText(asBytes(file)).find(name) != std::string_view::npos;
}

// The names of the chunks, in order, as their lengths lead from one to the next.
std::vector<std::string> chunkNames(const ByteBuffer& file)
{
    std::vector<std::string> names;
    for (size_t at = 8; at + 8 <= file.size();) {
        size_t length = 0;
        for (size_t index = 0; index < 4; ++index)
            length = length << 8 | size_t(file[at + index]);
        names.emplace_back(asText(asBytes(file).subspan(at + 4, 4)));
        at += 12 + length;
    }
    return names;
}

// The compression level that the zlib stream of the first data chunk announces (0 to 3).
int announcedLevel(const ByteBuffer& file)
{
    const size_t at = asText(asBytes(file)).find("IDAT");
    return at == std::string_view::npos ? -1 : int(uint8_t(file[at + 5])) >> 6;
}

} // namespace

// Each layout that the pixels or the options choose, decoded by ImageMagick to the same pixels
// where the layout holds them all.
TEST(PngWriter, LaysOutThePixelsAsChosenAndLosesNone)
{
    struct Case
    {
        std::string name;
        std::function<Raster()> picture;
        PngKind kind;
        std::string layout; // colour type and bit depth as stored
        std::function<Raster(Raster)> decoded; // from the source; none: a palette of it
        bool interlaced = false;
    };
    const auto same = [](Raster picture) { return picture.toRgba8(); };
    const auto opaque = [](Raster picture) {
        Raster all = picture.toRgba8();
        for (size_t at = 3; at < all.samples().size(); at += 4)
            all.samples()[at] = 255;
        return all;
    };
    const std::vector<Case> cases{
        {"photograph", photograph, PngKind::Smallest, "2 8", same},
        {"alpha", withAlpha, PngKind::Smallest, "6 8", same},
        {"grey levels", greyLevels, PngKind::Smallest, "0 8", same},
        {"black and white", blackAndWhite, PngKind::Smallest, "0 1", same},
        {"three colours, one see-through", threeColours, PngKind::Smallest, "3 2", same},
        {"photograph in a palette", photograph, PngKind::Palette, "3 8", nullptr},
        {"photograph with alpha", photograph, PngKind::Rgba, "6 8", same},
        {"alpha dropped", withAlpha, PngKind::Rgb, "2 8", opaque},
        {"grey levels in full colour", greyLevels, PngKind::Rgb, "2 8", same},
        {"photograph, interlaced", photograph, PngKind::Smallest, "2 8", same, true},
        {"alpha, interlaced", withAlpha, PngKind::Smallest, "6 8", same, true},
        {"black and white, interlaced", blackAndWhite, PngKind::Smallest, "0 1", same, true},
        {"three colours, interlaced", threeColours, PngKind::Smallest, "3 2", same, true},
        {"narrower than a pass, interlaced", tiny, PngKind::Rgb, "2 8", same, true},
        {"large photograph", largePhotograph, PngKind::Smallest, "2 8", same},
        {"large photograph, interlaced", largePhotograph, PngKind::Smallest, "2 8", same, true},
        {"large noise", largeNoise, PngKind::Smallest, "6 8", same},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Raster source = c.picture();
        auto image = magick::Image::fromRaster(source);
        ASSERT_TRUE(image);
        auto file = writePng(*image, {.kind = c.kind, .interlaced = c.interlaced});
        ASSERT_TRUE(file) << file.message();
        EXPECT_EQ(
            identify(*file, "%[png:IHDR.color-type-orig] %[png:IHDR.bit-depth-orig]"), c.layout);
        const test::ScratchFolder folder;
        const auto written = folder / "out.png";
        ASSERT_TRUE(writeFileAtomically(written, asBytes(*file)));
        const Raster decoded = test::decodeWithMagick(written);
        if (c.decoded) {
            EXPECT_EQ(decoded, c.decoded(source));
        } else {
            EXPECT_EQ(decoded.width(), source.width());
            EXPECT_LE(std::stoi(identify(*file, "%k")), 256);
        }
    }
}

TEST(PngWriter, OptionsReachTheFile)
{
    auto image = magick::Image::fromRaster(photograph());
    ASSERT_TRUE(image);
    // The quality's tens are the compression level, which zlib announces in four steps.
    EXPECT_EQ(announcedLevel(writePng(*image, {.quality = 15}).value()), 0);
    EXPECT_EQ(announcedLevel(writePng(*image, {.quality = 55}).value()), 1);
    EXPECT_EQ(announcedLevel(writePng(*image, {.quality = 65}).value()), 2);
    EXPECT_EQ(announcedLevel(writePng(*image, {}).value()), 3); // 75 by default
    // Huffman codes alone, runs, each single filter, none: the same pixels.
    for (int quality : {5, 78, 19, 21, 32, 43, 54, 99}) {
        SCOPED_TRACE(quality);
        const test::ScratchFolder folder;
        const auto written = folder / "out.png";
        ASSERT_TRUE(
            writeFileAtomically(written, asBytes(writePng(*image, {.quality = quality}).value())));
        EXPECT_EQ(test::decodeWithMagick(written), photograph().toRgba8());
    }
    EXPECT_EQ(identify(writePng(*image, {.interlaced = true}).value(), "%[interlace]"), "PNG");
    EXPECT_EQ(identify(writePng(*image, {}).value(), "%[interlace]"), "None");
    EXPECT_EQ(identify(writePng(*image, {.colours = 4}).value(), "%k"), "4");
    // Plain text chunks hold Latin-1: other characters go into international ones as UTF-8.
    struct Comment
    {
        std::string text;
        bool compressed;
        const char* chunk;
    };
    for (const Comment& comment : {Comment{"plain 100%", false, "tEXt"},
             Comment{"plain 100%", true, "zTXt"}, Comment{"中文 100%", false, "iTXt"},
             Comment{"中文 100%", true, "iTXt"}, Comment{"café", false, "iTXt"}}) {
        SCOPED_TRACE(comment.text);
        const auto commented = writePng(
            *image, {.texts = {{"comment", comment.text}}, .compressTexts = comment.compressed})
                                   .value();
        EXPECT_TRUE(hasChunk(commented, comment.chunk));
        EXPECT_FALSE(
            hasChunk(commented, std::string_view(comment.chunk) == "tEXt" ? "zTXt" : "tEXt"));
        const test::ScratchFolder folder;
        const auto file = folder.write("commented.png", asBytes(commented));
        EXPECT_EQ(test::textOf(test::judge("exiftool", {"-s3", "-Comment", file.string()})),
            comment.text + "\n");
    }
    // A bare file holds the pixels alone; an ordinary one says they are sRGB.
    const auto bare = writePng(*image, {.bare = true}).value();
    EXPECT_FALSE(hasChunk(bare, "gAMA"));
    EXPECT_TRUE(hasChunk(writePng(*image, {}).value(), "gAMA"));
}

// A camera's EXIF block goes into one chunk before the pixels, never again after them.
TEST(PngWriter, KeepsOneExifChunk)
{
    const auto camera = test::sample("exif/Nikon_D70.jpg");
    if (camera.empty())
        GTEST_SKIP() << "no sample photographs";
    auto image = magick::Image::read(asBytes(readFile(camera, 1 << 20).value()), {});
    ASSERT_TRUE(image);
    const auto file = writePng(*image, {}).value();
    const auto names = chunkNames(file);
    EXPECT_EQ(std::ranges::count(names, "eXIf"), 1);
    EXPECT_LT(std::ranges::find(names, "eXIf"), std::ranges::find(names, "IDAT"));
    EXPECT_EQ(names.back(), "IEND");
    EXPECT_EQ(test::textOf(test::judge("exiftool", {"-s3", "-Model", "-"}, asBytes(file))),
        "NIKON D70\n");
}

} // namespace zel::convert
