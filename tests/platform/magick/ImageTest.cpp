#include "magick/Image.h"
#include "magick/Operations.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace zel::magick {

TEST(MagickImage, RoundTripsPixelsThroughLosslessCoders)
{
    const Raster source = test::testPicture(31, 9, PixelKind::Rgba8);
    auto image = Image::fromRaster(source);
    ASSERT_TRUE(image) << image.message();
    for (const char* coder : {"PNG", "TIFF", "BMP3", "TGA"}) {
        auto bytes = image->write({.coder = coder});
        ASSERT_TRUE(bytes) << coder << ": " << bytes.message();
        // TGA has no signature, so the coder is named.
        auto again
            = Image::read(asBytes(*bytes), {.coder = std::string(coder) == "TGA" ? "TGA" : ""});
        ASSERT_TRUE(again) << coder;
        if (std::string(coder) != "BMP3") { // BMP3 has no alpha
            EXPECT_EQ(again->toRaster().value(), source) << coder;
        }
    }
}

// Depth 8 written from 8-bit levels (left as they are) and from 16-bit ones (rounded) gives the
// bytes of ImageMagick's own conversion.
TEST(MagickImage, WritesDepthEightAsImageMagickDoes)
{
    const test::ScratchFolder folder;
    const auto eight = folder / "eight.png";
    const auto sixteen = folder / "sixteen.png";
    ASSERT_TRUE(writeFileAtomically(eight,
        asBytes(Image::fromRaster(test::testPicture(40, 30, PixelKind::Rgba8))
                    .value()
                    .write({.coder = "PNG"})
                    .value())));
    test::judge(test::convertProgram(),
        {"-size", "40x30", "gradient:#102030-#f0e0d1", "-depth", "16", sixteen.string()});
    for (const auto& source : {eight, sixteen})
        for (const std::string coder : {"PPM", "BMP3", "TGA"}) {
            SCOPED_TRACE(source.filename().string() + " " + coder);
            auto image = Image::readFile(source);
            ASSERT_TRUE(image);
            const auto ours = image->write({.coder = coder, .depth = 8}).value();
            // A TGA names the top left corner for its first row, which is the one written first.
            std::vector<std::string> words{source.string(), "-depth", "8", coder + ":-"};
            if (coder == "TGA")
                words.insert(words.begin() + 1, {"-orient", "TopLeft"});
            EXPECT_EQ(ours, test::judge(test::convertProgram(), words));
        }
}

TEST(MagickImage, RefusesCodersItCannotWriteInsteadOfWritingTheSource)
{
    auto image = Image::fromRaster(test::testPicture(4, 4, PixelKind::Rgb8));
    ASSERT_TRUE(image);
    for (const char* coder : {"FPX", "XCF", "BMP24", "NOSUCH"}) {
        EXPECT_FALSE(canWrite(coder)) << coder;
        EXPECT_FALSE(image->write({.coder = coder})) << coder;
    }
    EXPECT_TRUE(canWrite("PNG"));
    EXPECT_TRUE(canWriteFrames("GIF"));
    EXPECT_FALSE(canWriteFrames("JPEG"));
}

TEST(MagickImage, FileNamesAreNeverParsed)
{
    test::ScratchFolder folder;
    auto image = Image::fromRaster(test::testPicture(5, 3, PixelKind::Rgb8));
    ASSERT_TRUE(image);
    for (const std::string name : {"a%d[0].png", "-x.png", "png:中 文.png", "@list.png"}) {
        const auto target = folder / name;
        ASSERT_TRUE(image->writeFile(target, {.coder = "PNG"})) << name;
        auto again = Image::readFile(target);
        ASSERT_TRUE(again) << name << ": " << again.message();
        EXPECT_EQ(again->width(), 5);
    }
}

TEST(MagickImage, ResizeIsNeitherBlackNorTheWrongSize)
{
    auto image = Image::fromRaster(test::testPicture(40, 20, PixelKind::Rgb8));
    ASSERT_TRUE(image);
    auto smaller = image->resized(10, 5);
    ASSERT_TRUE(smaller);
    const Raster pixels = smaller->toRaster().value();
    EXPECT_EQ(pixels.width(), 10);
    int brightest = 0;
    for (int x = 0; x < 10; ++x)
        brightest = std::max<int>(brightest, pixels.pixel(x, 2).red);
    EXPECT_GT(brightest, 150);
    EXPECT_FALSE(image->resized(0, 5));
}

// Steeper than 90 degrees a shear leans the other way; only 90 itself has none. The sizes are
// those of convert -background white -shear XxY on the same picture.
TEST(MagickImage, ShearsEveryAngleButNinety)
{
    auto image = Image::fromRaster(test::testPicture(60, 40, PixelKind::Rgb8));
    ASSERT_TRUE(image);
    struct Case
    {
        double x, y;
        int width, height;
    };
    for (const Case& c :
        {Case{-100, 0, 287, 40}, Case{100, 20, 287, 144}, Case{45, -30, 100, 98}}) {
        auto sheared = magick::sheared(*image, c.x, c.y, "white");
        ASSERT_TRUE(sheared) << c.x << "x" << c.y << ": " << sheared.message();
        EXPECT_EQ(sheared->width(), c.width) << c.x << "x" << c.y;
        EXPECT_EQ(sheared->height(), c.height) << c.x << "x" << c.y;
    }
    for (const double upright : {90.0, -90.0, 270.0}) {
        auto refused = magick::sheared(*image, 0, upright, "white");
        ASSERT_FALSE(refused) << upright;
        EXPECT_EQ(refused.message(), "a shear of 90 degrees has no result");
    }
}

TEST(MagickImage, AcceptsPanoramasPastTheSystemLimits)
{
    auto wide = Raster::create(20000, 2, PixelKind::Gray8);
    ASSERT_TRUE(wide);
    auto image = Image::fromRaster(*wide);
    ASSERT_TRUE(image) << image.message();
    auto bytes = image->write({.coder = "PNG"});
    ASSERT_TRUE(bytes) << bytes.message();
    auto again = Image::read(asBytes(*bytes));
    ASSERT_TRUE(again) << again.message();
    EXPECT_EQ(again->width(), 20000);
}

// Threads that start children read the environment: starting the library on one of them must
// not move it (our policy is named in it before main).
TEST(MagickImage, StartingLeavesTheEnvironmentInPlace)
{
    char** const before = environ;
    ASSERT_NE(std::getenv("MAGICK_CONFIGURE_PATH"), nullptr);
    ASSERT_TRUE(Image::fromRaster(test::testPicture(4, 4, PixelKind::Rgb8)));
    EXPECT_TRUE(canRead("PNG"));
    EXPECT_EQ(environ, before);
}

TEST(MagickImage, RefusesABiLevelHeaderThatAsksForTooMuchInsteadOfEndingTheProcess)
{
    auto image = Image::fromRaster(test::testPicture(16, 8, PixelKind::Gray8));
    ASSERT_TRUE(image);
    auto bytes = image->write({.coder = "JBIG"});
    ASSERT_TRUE(bytes) << bytes.message();
    EXPECT_TRUE(Image::read(asBytes(*bytes), {.coder = "JBIG"}));
    // The height, bytes 8 to 11 of the header, raised to 15 million rows of 15456 pixels.
    ByteBuffer broken(bytes->begin(), bytes->end());
    const uint8_t width[] = {0x00, 0x00, 0x3c, 0x60, 0x00, 0xe3, 0x00, 0x3f};
    std::memcpy(broken.data() + 4, width, sizeof width);
    for (const char* coder : {"JBIG", "BIE"}) {
        auto refused = Image::read(asBytes(broken), {.coder = coder});
        ASSERT_FALSE(refused) << coder;
        EXPECT_NE(refused.message().find("too large"), std::string::npos) << refused.message();
    }
}

// A 2x2 GIF of two colours whose pixel codes (3 bits each, lowest bit first) are given: the coder
// takes a code that its table does not hold yet without a word, so the check of our own must
// find it; the viewer still gets what was read, marked as damaged.
TEST(MagickImage, AGifWithAnUndefinedPixelCodeIsDamaged)
{
    const auto gif = [](std::initializer_list<uint8_t> codes) {
        ByteBuffer file;
        for (const char each : std::string_view("GIF89a"))
            file.push_back(std::byte(each));
        const uint8_t head[] = {2, 0, 2, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255, //
            0x2c, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2};
        for (const uint8_t each : head)
            file.push_back(std::byte(each));
        uint32_t bits = 0;
        int count = 0;
        for (const uint8_t code : codes) {
            bits |= uint32_t(code) << count;
            count += 3;
        }
        file.push_back(std::byte((count + 7) / 8));
        for (int at = 0; at < count; at += 8)
            file.push_back(std::byte(bits >> at));
        for (const uint8_t each : {0x00, 0x3b})
            file.push_back(std::byte(each));
        return file;
    };
    // Clear, then 0, 0 and the code being defined (6: "0 0"), then the end.
    auto whole = Image::read(asBytes(gif({4, 0, 0, 6, 5})));
    ASSERT_TRUE(whole) << whole.message();
    EXPECT_EQ(whole->width(), 2);
    // Code 7 where the table ends at 6.
    const ByteBuffer broken = gif({4, 0, 7, 0, 0, 5});
    auto refused = Image::read(asBytes(broken));
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.message().find("code 7 is not defined yet"), std::string::npos)
        << refused.message();
    auto shown = Image::read(asBytes(broken), {.keepDamaged = true});
    ASSERT_TRUE(shown) << shown.message();
    EXPECT_NE(shown->damage().find("broken"), std::string::npos);
}

// A MacPaint picture of 720 rows packed as runs of 72 white bytes: the coder draws the rows that
// a changed count leaves out white without a word, so the count of our own must find them.
TEST(MagickImage, AMacPaintPictureWhoseRowsEndEarlyIsDamaged)
{
    ByteBuffer file(512, std::byte(0));
    for (int row = 0; row < 720; ++row)
        for (const uint8_t each : {0xb9, 0x00}) // 257 - 0xb9 = 72 bytes of 0
            file.push_back(std::byte(each));
    auto whole = Image::read(asBytes(file), {.coder = "MAC"});
    ASSERT_TRUE(whole) << whole.message();
    EXPECT_EQ(whole->height(), 720);
    file[512 + 2 * 300] = std::byte(0xff); // a row of 2 bytes: the last row is never reached
    EXPECT_FALSE(Image::read(asBytes(file), {.coder = "MAC"}));
    auto shown = Image::read(asBytes(file), {.coder = "MAC", .keepDamaged = true});
    ASSERT_TRUE(shown) << shown.message();
    EXPECT_NE(shown->damage().find("packed rows end"), std::string::npos) << shown->damage();
}

} // namespace zel::magick
