#include "readers/ChildReaders.h"

#include "base/SafeFile.h"
#include "convert/Loader.h"
#include "convert/OptionalReaders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zel::readers {

namespace {

namespace fs = std::filesystem;

// A 32x16 picture, red on the left half and blue on the right, as a portable pixmap by ImageMagick.
fs::path makePixmap(const test::ScratchFolder& folder)
{
    const auto path = folder / "source.ppm";
    test::judge(test::convertProgram(),
        {"-size", "16x16", "xc:#ff0000", "-size", "16x16", "xc:#0000ff", "+append", "-depth", "8",
            path.string()});
    return path;
}

// A file made from the pixmap by another program: `IN` is the pixmap, `OUT` the file when the
// program writes it itself; otherwise the file is what it writes on its standard output.
struct MadeBy
{
    std::string extension;
    std::string program;
    std::vector<std::string> arguments;
    int width = 32; // fixed-size screens are padded to their whole size
    int height = 16;
};

class MadeByAnotherProgram : public testing::TestWithParam<MadeBy>
{
};

TEST_P(MadeByAnotherProgram, IsReadThroughTheLoader)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    const auto pixmap = makePixmap(folder);
    const MadeBy& made = GetParam();
    // The leading dash shows that a name is never taken for an option.
    const auto file = folder / ("-picture" + made.extension);
    auto arguments = made.arguments;
    bool writesItself = false;
    for (auto& argument : arguments) {
        if (argument == "IN")
            argument = pixmap.string();
        if (argument.ends_with("OUT")) {
            argument = argument.substr(0, argument.size() - 3) + file.string();
            writesItself = true;
        }
    }
    const std::string program = made.program == "convert" ? test::convertProgram() : made.program;
    const ByteBuffer bytes = test::judge(program, arguments);
    if (!writesItself) {
        ASSERT_TRUE(writeFileAtomically(file, bytes));
    }

    ASSERT_NE(childRoute(made.extension), nullptr);
    auto picture = convert::loadPicture(file);
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(picture->image.width(), made.width);
    EXPECT_EQ(picture->image.height(), made.height);
    auto raster = picture->image.toRaster();
    ASSERT_TRUE(raster) << raster.message();
    EXPECT_GT(raster->pixel(4, 8).red, 200);
    EXPECT_LT(raster->pixel(4, 8).blue, 60);
    EXPECT_GT(raster->pixel(28, 8).blue, 200);
    EXPECT_LT(raster->pixel(28, 8).red, 60);
}

INSTANTIATE_TEST_SUITE_P(Routes, MadeByAnotherProgram,
    testing::Values(MadeBy{".pi1", "ppmtopi1", {"IN"}, 320, 200},
        MadeBy{".lbm", "ppmtoilbm", {"IN"}},
        MadeBy{".icb", "convert", {"IN", "-type", "TrueColor", "TGA:OUT"}},
        MadeBy{".pcc", "convert", {"IN", "PCX:OUT"}},
        MadeBy{".nitf", "gdal_translate", {"-q", "-of", "NITF", "IN", "OUT"}},
        MadeBy{".dds", "convert", {"IN", "DDS:OUT"}},
        MadeBy{".vbn", "ffmpeg",
            {"-v", "error", "-i", "IN", "-pix_fmt", "rgba", "-c:v", "vbn", "-format", "raw", "-f",
                "image2", "-update", "1", "OUT"}}),
    [](const auto& info) { return info.param.extension.substr(1); });

// An elevation model holds 16-bit heights, which are scaled to the picture's range.
TEST(ChildReaders, DeepMapRastersAreScaledToBytes)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    const auto pixmap = makePixmap(folder);
    const auto model = folder / "heights.bt";
    test::judge("gdal_translate",
        {"-q", "-b", "1", "-ot", "Int16", "-scale", "0", "255", "0", "3000", "-of", "BT",
            pixmap.string(), model.string()});
    auto picture = convert::loadPicture(model);
    ASSERT_TRUE(picture) << picture.message();
    auto raster = picture->image.toRaster();
    ASSERT_TRUE(raster) << raster.message();
    ASSERT_EQ(raster->width(), 32);
    EXPECT_GT(raster->pixel(4, 8).red, 200);
    EXPECT_LT(raster->pixel(28, 8).red, 60);
}

TEST(ChildReaders, PlotterFilesAreDrawn)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    const auto plot = folder / "frame.plo";
    ASSERT_TRUE(writeFileAtomically(
        plot, asBytes("IN;SP1;PU0,0;PD4000,0,4000,3000,0,3000,0,0;PU;PD0,0,4000,3000;PU;")));
    auto picture = convert::loadPicture(plot);
    ASSERT_TRUE(picture) << picture.message();
    auto raster = picture->image.toRaster();
    ASSERT_TRUE(raster) << raster.message();
    int inked = 0;
    for (int y = 0; y < raster->height(); ++y)
        for (int x = 0; x < raster->width(); ++x)
            inked += raster->pixel(x, y).red < 128 ? 1 : 0;
    // The frame and its diagonal are drawn, and most of the sheet stays white.
    EXPECT_GT(inked, raster->width());
    EXPECT_LT(inked, raster->width() * raster->height() / 4);
}

TEST(ChildReaders, DrawingsAreDrawnInkOnPaper)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    const auto bitmap = folder / "shapes.pbm";
    test::judge(test::convertProgram(),
        {"-size", "60x40", "xc:white", "-fill", "black", "-draw", "rectangle 5,5 30,30", "-draw",
            "circle 45,20 45,10", bitmap.string()});
    const auto drawing = folder / "shapes.dxf";
    test::judge("potrace", {"-b", "dxf", "-o", drawing.string(), bitmap.string()});
    auto picture = convert::loadPicture(drawing);
    ASSERT_TRUE(picture) << picture.message();
    auto raster = picture->image.toRaster();
    ASSERT_TRUE(raster) << raster.message();
    // The drawing is wider than high, and its longer side is drawn 1024 pixels long.
    EXPECT_EQ(raster->width(), 1024);
    EXPECT_LT(raster->height(), 700);
    int inked = 0;
    for (int y = 0; y < raster->height(); ++y)
        for (int x = 0; x < raster->width(); ++x)
            inked += raster->pixel(x, y).red < 128 ? 1 : 0;
    // Outlines only: the square's and the circle's edges, not their insides.
    EXPECT_GT(inked, 1500);
    EXPECT_LT(inked, 12000);
    EXPECT_GT(raster->pixel(raster->width() / 4, raster->height() / 2).red, 200);
}

// A compound document made by libgsf's own tool: the joined streams are what it stored, and
// the photograph inside shows.
TEST(ChildReaders, CompoundDocumentsGiveThePicturesInTheirStreams)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    const auto photo = folder / "photo.jpg";
    test::judge(test::convertProgram(), {"-size", "300x200", "plasma:fractal", photo.string()});
    const auto noise = folder / "noise";
    ByteBuffer random = test::judge("head", {"-c", "5000", "/dev/urandom"});
    ASSERT_TRUE(writeFileAtomically(noise, random));
    const auto document = folder / "slides.ppt";
    test::judge("gsf", {"createole", document.string(), noise.string(), photo.string()});

    auto joined = joinedStreams(document);
    ASSERT_TRUE(joined) << joined.message();
    EXPECT_EQ(*joined, test::judge("gsf", {"cat", document.string(), "noise", "photo.jpg"}));
    auto picture = convert::loadPicture(document);
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(picture->reader, "embedded pictures");
    EXPECT_EQ(picture->image.width(), 300);
    EXPECT_FALSE(joinedStreams(photo));
}

TEST(ChildReaders, ADamagedFileGivesTheProgramsMessage)
{
    const test::ScratchFolder folder;
    const auto file = folder / "broken.pi1";
    ASSERT_TRUE(writeFileAtomically(file, asBytes("not a picture at all")));
    auto image = readThroughChild(file, *childRoute(".pi1"));
    ASSERT_FALSE(image);
    EXPECT_NE(image.message().find("pi1toppm"), std::string::npos) << image.message();
}

TEST(ChildReaders, AHangingProgramIsStoppedAtItsTimeLimit)
{
    const test::ScratchFolder folder;
    // A named pipe that nobody writes: the fax reader waits on it for ever.
    const auto file = folder / "endless.g3";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    auto image = readThroughChild(file, *childRoute(".g3"), std::chrono::milliseconds(300));
    ASSERT_FALSE(image);
    EXPECT_NE(image.message().find("too long"), std::string::npos) << image.message();
}

} // namespace

} // namespace zel::readers
