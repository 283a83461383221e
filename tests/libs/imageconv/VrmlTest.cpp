/*
 * Checks PixelTexture text and YUV pictures against small cases worked out by hand, then has a
 * separate VRML parser read a whole scene. The texture helper turns an argument list into options
 * and gives back the written text, which is compared exactly, white space included. YUV data is
 * tested from memory first and then through VITtoPPM, with and without an output path. The
 * conversion tests work on files in scratch folders, and the last one turns the parser's XML back
 * into pixel values.
 */
#include "imageconv/vrml/Vrml.h"
#include "imageconv/Zgraphc.h"
#include "imageconv/pnm/Pnm.h"
#include "support/TestSupport.h"

#include "base/SafeFile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zel::imageconv {

namespace {

std::string texture(const Raster& picture, const std::vector<std::string>& arguments, bool header)
{
    const ByteBuffer bytes
        = vrml::writeTexture(picture, vrml::optionsFrom(arguments), header).value();
    return std::string(asText(asBytes(bytes)));
}

} // namespace

TEST(VrmlTexture, WritesTheEnginesSceneAndItsOptions)
{
    Raster red = Raster::create(1, 1, PixelKind::Rgb8).value();
    red.setPixel(0, 0, {255, 0, 0, 255});
    EXPECT_EQ(texture(red, {"x", "-v", "-vrmlheader"}, true),
        "#VRML V2.0 utf8\nGroup {\nchildren [\nShape {\nappearance Appearance {\nmaterial Material "
        "{\n"
        "diffuseColor 1 0 0\n}\ntexture PixelTexture {\n  image 1 1 4\n0xff0000ff }\n}\ngeometry "
        "Box { }\n}\n]\n}\n");
    Raster black = Raster::create(1, 1, PixelKind::Rgb8).value();
    // A black pixel gets alpha 0, so its whole value is zero: eight digits with -leadingzeros, the
    // short 0x000 without.
    EXPECT_EQ(texture(black, {"x", "-leadingzeros"}, false),
        "texture PixelTexture {\n  image 1 1 4\n0x00000000 }\n");
    EXPECT_EQ(texture(black, {"x"}, false), "texture PixelTexture {\n  image 1 1 4\n0x000 }\n");
    // The colour and the alpha after -t are hexadecimal: red is now written with alpha 80 instead
    // of ff.
    EXPECT_EQ(texture(red, {"x", "-t", "ff0000", "80"}, false),
        "texture PixelTexture {\n  image 1 1 4\n0xff000080 }\n");
    // Grey takes two components, level and alpha. The first sample keeps the 0 it was created with
    // and comes out transparent, while 128 gives 80 followed by ff.
    Raster grey = Raster::create(3, 1, PixelKind::Gray8).value();
    grey.row(0)[1] = 128;
    grey.row(0)[2] = 255;
    EXPECT_EQ(texture(grey, {"x"}, false),
        "texture PixelTexture {\n  image 3 1 2\n0x000 0x80ff 0xffff }\n");
}

TEST(Yuv, ConvertsPairsAndReadsVpbFiles)
{
    // The bytes are U, Y0, V, Y1. With U and V at the neutral 0x80, a Y of 0xEB (235) is white and
    // one of 0x10 (16) is black.
    const std::string pair("\x80\xEB\x80\x10", 4);
    const Raster picture = vrml::readYuv(asBytes(pair), 2, 1).value();
    EXPECT_EQ(picture.pixel(0, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(picture.pixel(1, 0), (Rgba{0, 0, 0, 255}));
    // The pixels start behind a header of 1024 bytes.
    std::string vpb(1024, '\0');
    vpb[36] = 3; // width 3 at 35, big-endian
    vpb[38] = 2;
    // Rows of 2 x 3 bytes: the last pixel of a row is U and Y0 alone.
    vpb += pair + std::string("\x80\xEB", 2) + std::string("\x80\x10\x80\xEB\x80\x10", 6);
    const Raster odd = vrml::readVpb(asBytes(vpb)).value();
    EXPECT_EQ(odd.width(), 3);
    const Rgba white{255, 255, 255, 255};
    const Rgba black{0, 0, 0, 255};
    EXPECT_EQ(odd.pixel(2, 0), white);
    for (const auto& [x, colour] : {std::pair{0, black}, {1, white}, {2, black}})
        EXPECT_EQ(odd.pixel(x, 1), colour) << x;
    EXPECT_FALSE(vrml::readVpb(asBytes(std::string(40, '\0'))));

    test::ScratchFolder folder;
    const auto raw = folder.write("still.vit", pair + pair);
    // The two numbers are height and width: eight bytes make one row of four pixels. With an empty
    // output path the picture comes back in the blob.
    auto blob = VITtoPPM(raw, {}, 1, 4);
    ASSERT_TRUE(blob) << blob.message();
    EXPECT_EQ(pnm::read(asBytes(blob->bytes)).value().pixel(3, 0), (Rgba{0, 0, 0, 255}));
    ASSERT_TRUE(VITtoPPM(raw, folder / "still.ppm", 1, 4));
    EXPECT_TRUE(asText(asBytes(readFile(folder / "still.ppm").value())).starts_with("P3"));
}

TEST(VrmlTexture, ConvertsThroughTheExport)
{
    test::ScratchFolder folder;
    const auto source
        = folder.write("in.ppm", asBytes(pnm::write(test::testPicture(7, 3, PixelKind::Rgb8))));
    ASSERT_TRUE(convertWRL({"Zelmorand", "-v", "-vrmlheader"}, true, source, folder / "out.wrl"));
    EXPECT_TRUE(
        asText(asBytes(readFile(folder / "out.wrl").value())).starts_with("#VRML V2.0 utf8\n"));
    const auto text = folder.write("notes.txt", "hello");
    EXPECT_FALSE(convertWRL({"Zelmorand"}, true, text, folder / "none.wrl"));
}

// The scene as a VRML browser reads it: Debian's tovrmlx3d parses it and writes it out again in
// the XML encoding, where the texture's pixels stand in the image attribute, bottom row first,
// each 0xRRGGBBAA. They are the picture's, and black alone is transparent.
TEST(VrmlTexture, AVrmlBrowserReadsThePicturesPixels)
{
    test::ScratchFolder folder;
    Raster picture = test::testPicture(7, 3, PixelKind::Rgb8);
    // One pixel is made black so that the transparent case is sure to occur.
    picture.setPixel(2, 1, {0, 0, 0, 255});
    const auto source = folder.write("in.ppm", asBytes(pnm::write(picture)));
    const auto scene = folder / "out.wrl";
    ASSERT_TRUE(convertWRL({"Zelmorand", "-v", "-vrmlheader"}, true, source, scene));
    const std::string xml
        = test::textOf(test::judge("tovrmlx3d", {scene.string(), "--encoding=xml"}));
    const size_t start = xml.find("image=\"");
    ASSERT_NE(start, std::string::npos) << xml;
    // The value starts seven characters on, behind the opening quote, and ends before the next
    // quote.
    std::istringstream values(xml.substr(start + 7, xml.find('"', start + 7) - start - 7));
    std::vector<uint32_t> numbers;
    // Base 0 lets stoul read the decimal sizes and the 0x pixels alike.
    for (std::string word; values >> word;)
        numbers.push_back(uint32_t(std::stoul(word, nullptr, 0)));
    ASSERT_EQ(numbers.size(), 3u + 7 * 3) << xml;
    EXPECT_EQ(std::vector(numbers.begin(), numbers.begin() + 3), (std::vector<uint32_t>{7, 3, 4}));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
            const Rgba colour = picture.pixel(x, y);
            const uint32_t rgb = uint32_t(colour.red) << 16 | colour.green << 8 | colour.blue;
            const uint32_t alpha = rgb == 0 ? 0 : 0xFF;
            // Three numbers come before the pixels, and the rows stand bottom up: pixel (0, 0) is
            // number 3 + 2 * 7 = 17, and the black one at (2, 1) is number 12.
            EXPECT_EQ(numbers[3 + size_t(2 - y) * 7 + size_t(x)], rgb << 8 | alpha)
                << x << "," << y;
        }
}

} // namespace zel::imageconv
