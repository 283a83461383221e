/*
 * Builds a small raw negative with outside programs and checks how it is developed, both through
 * the loader and by calling the reader directly. The development tests compare colours between
 * thirds or between two developments of the same negative, with wide margins instead of exact
 * pixel values. Settings passed to the reader as an argument affect that call, while those set
 * through the reading settings stay in force until they are replaced, so the test that sets them
 * also puts them back.
 */
#include "readers/CameraRaw.h"

#include "base/SafeFile.h"
#include "convert/Loader.h"
#include "convert/OptionalReaders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zel::readers {

namespace {

namespace fs = std::filesystem;

// A linear (already demosaiced) raw negative, 96x32: red, grey and blue thirds,
// an uncompressed TIFF by ImageMagick, made a raw negative by exiftool's tags.
fs::path makeNegative(const test::ScratchFolder& folder)
{
    const auto path = folder / "-negative.dng";
    // Three 32-pixel tiles side by side put red at x 0 to 31, grey at 32 to 63 and blue at 64 to
    // 95; the tests' sample points rely on this. The TIFF: prefix sets the format, which the .dng
    // ending would otherwise decide.
    test::judge(test::convertProgram(),
        {"-size", "32x32", "xc:#c00000", "-size", "32x32", "xc:#606060", "-size", "32x32",
            "xc:#0000c0", "+append", "-depth", "16", "-compress", "none", "TIFF:" + path.string()});
    test::judge("exiftool",
        {"-q", "-overwrite_original", "-n", "-IFD0:DNGVersion=1 4 0 0",
            "-IFD0:DNGBackwardVersion=1 1 0 0", "-IFD0:PhotometricInterpretation=34892",
            "-IFD0:Make=Test", "-IFD0:Model=Test", "-IFD0:UniqueCameraModel=Test",
            "-IFD0:ColorMatrix1=1 0 0 0 1 0 0 0 1", "-IFD0:CalibrationIlluminant1=21",
            "-IFD0:AsShotNeutral=1 1 1", "-IFD0:WhiteLevel=65535", "-IFD0:SubfileType=0",
            path.string()});
    return path;
}

int brightness(const Raster& picture, int x, int y)
{
    const auto pixel = picture.pixel(x, y);
    return pixel.red + pixel.green + pixel.blue;
}

} // namespace

TEST(CameraRaw, TheLoaderDevelopsARawNegative)
{
    convert::registerOptionalReaders();
    const test::ScratchFolder folder;
    auto picture = convert::loadPicture(makeNegative(folder));
    ASSERT_TRUE(picture) << picture.message();
    EXPECT_EQ(picture->reader, "LibRaw");
    EXPECT_EQ(picture->image.width(), 96);
    EXPECT_EQ(picture->image.height(), 32);
    auto raster = picture->image.toRaster();
    ASSERT_TRUE(raster) << raster.message();
    // x = 8 lies in the red third and x = 88 in the blue one, both well away from the seams.
    const auto left = raster->pixel(8, 16);
    const auto right = raster->pixel(88, 16);
    EXPECT_GT(left.red, left.blue + 100);
    EXPECT_GT(right.blue, right.red + 100);
}

TEST(CameraRaw, TheCamerasValuesChangeTheDevelopment)
{
    const test::ScratchFolder folder;
    const auto negative = makeNegative(folder);
    // Only the fifth value, the brightness, differs between these two calls.
    auto dim
        = readCameraRaw(negative, rawDevelopment(false, false, "1.00", "1.00", "0.30", "0.60"));
    auto bright
        = readCameraRaw(negative, rawDevelopment(false, false, "1.00", "1.00", "2.00", "0.60"));
    ASSERT_TRUE(dim) << dim.message();
    ASSERT_TRUE(bright) << bright.message();
    EXPECT_GT(brightness(*bright, 48, 16), brightness(*dim, 48, 16));

    auto moreBlue
        = readCameraRaw(negative, rawDevelopment(false, false, "1.00", "2.00", "0.85", "0.60"));
    ASSERT_TRUE(moreBlue) << moreBlue.message();
    // The control: without the doubled blue multiplier the same grey point must stay near neutral.
    auto plain
        = readCameraRaw(negative, rawDevelopment(false, false, "1.00", "1.00", "0.85", "0.60"));
    ASSERT_TRUE(plain) << plain.message();
    // The grey third turns blue.
    EXPECT_GT(moreBlue->pixel(48, 16).blue, moreBlue->pixel(48, 16).red + 40);
    EXPECT_LT(plain->pixel(48, 16).blue, plain->pixel(48, 16).red + 20);

    core::Settings settings;
    settings.cameras.camera_white_balance = 1;
    settings.cameras.gamma = "0.45";
    convert::useReadingSettings(settings);
    EXPECT_TRUE(currentRawDevelopment().cameraWhiteBalance);
    EXPECT_DOUBLE_EQ(currentRawDevelopment().gamma, 0.45);
    EXPECT_DOUBLE_EQ(currentRawDevelopment().brightness, 0.85);
    // Back to the defaults, so that later tests in this process don't inherit the gamma of 0.45.
    useRawDevelopment({});

    // Empty, non-numeric and negative texts each give the default: 1.0 for both multipliers, 0.60
    // for gamma.
    const RawDevelopment fallback = rawDevelopment(true, false, "", "x", "0.85", "-1");
    EXPECT_TRUE(fallback.autoWhiteBalance);
    EXPECT_DOUBLE_EQ(fallback.red, 1.0);
    EXPECT_DOUBLE_EQ(fallback.blue, 1.0);
    EXPECT_DOUBLE_EQ(fallback.gamma, 0.60);
}

TEST(CameraRaw, AFileThatIsNoRawPictureGivesAMessage)
{
    const test::ScratchFolder folder;
    const auto file = folder / "fake.nef";
    ASSERT_TRUE(writeFileAtomically(file, asBytes("this is no camera picture at all")));
    // Called without the loader, so the message is this reader's own.
    auto picture = readCameraRaw(file, {});
    ASSERT_FALSE(picture);
    EXPECT_NE(picture.message().find("not a camera raw picture"), std::string::npos)
        << picture.message();
}

} // namespace zel::readers
