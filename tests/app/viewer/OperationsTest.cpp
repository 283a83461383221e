/*
 * Checks the viewer's picture operations by properties that hold without a reference picture, and
 * three of them against netpbm programs. Menu commands go through run, which looks the operation
 * up by number, applies it and turns any failure into a null picture. Resizing, cropping, chopping
 * and textures are called directly with their own arguments. Most inputs are the generated pattern
 * picture, so the limits for brightness and differing pixels are tied to its content.
 */
#include "ViewerPictures.h"
#include "viewer/operations/Textures.h"
#include "viewer/save/Save.h"

#include "support/TestSupport.h"
#include "viewer/dialogs/GeometryDialogs.h"
#include "viewer/operations/Operations.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace zel::viewer {

namespace {

using test::decodedByMagick;
using test::patternPicture;
using test::writePng;

// The checks here are EXPECT, not ASSERT, because GoogleTest allows ASSERT only in functions that
// return void. A missing or failing operation therefore marks the test as failed and still returns
// a null picture to the caller.
QImage run(int command, const QImage& picture)
{
    const Operation* operation = findOperation(command);
    EXPECT_NE(operation, nullptr) << command;
    if (!operation)
        return {};
    auto result = operation->apply(picture);
    EXPECT_TRUE(result) << command << ": " << (result ? "" : result.message());
    return result ? *result : QImage();
}

struct NetpbmCase
{
    int command;
    std::vector<std::string> arguments; // the netpbm program and its options
};

class OperationAgainstNetpbm : public testing::TestWithParam<NetpbmCase>
{
};

// Feeds the picture as PPM to the netpbm program and asks for the same pixels from our operation,
// with no tolerance.
TEST_P(OperationAgainstNetpbm, GivesWhatNetpbmGives)
{
    const NetpbmCase& item = GetParam();
    // PPM has no alpha channel, so the picture is made opaque RGB first and both sides start from
    // the same samples. The sides differ in length, 37 by 23.
    const QImage picture = patternPicture(37, 23).convertToFormat(QImage::Format_RGB888);
    QByteArray ppm;
    {
        QBuffer buffer(&ppm);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PPM"));
    }
    // The first entry is the program itself; only the rest are its options, so each case needs at
    // least one entry.
    const std::vector<std::string> options(item.arguments.begin() + 1, item.arguments.end());
    const ByteBuffer judged = zel::test::judge(
        item.arguments[0], options, asBytes(std::string_view(ppm.constData(), size_t(ppm.size()))));
    QImage expected;
    ASSERT_TRUE(expected.loadFromData(
        reinterpret_cast<const uchar*>(judged.data()), int(judged.size()), "PPM"));
    const QImage result = run(item.command, picture);
    EXPECT_EQ(test::differingPixels(result, expected), 0) << item.arguments[0];
}

INSTANTIATE_TEST_SUITE_P(Viewer, OperationAgainstNetpbm,
    testing::Values(NetpbmCase{438, {"pamflip", "-tb"}}, NetpbmCase{439, {"pamflip", "-lr"}},
        NetpbmCase{449, {"pnminvert"}}),
    [](const auto& info) {
        // Two cases run pamflip, so the command number is what keeps their names apart.
        return zel::test::caseName(
            std::to_string(info.param.command) + " " + info.param.arguments[0]);
    });

TEST(ViewerOperations, ColourReductionsKeepAtMostTheirNumberOfColours)
{
    const QImage picture = patternPicture(64, 48);
    // Each pair is a command number and the most colours that its result may hold.
    const std::pair<int, int> reductions[]
        = {{313, 4}, {314, 8}, {315, 16}, {316, 32}, {317, 64}, {318, 128}, {319, 216}, {320, 256},
            {633, 4}, {635, 16}, {639, 256}, {641, 4}, {643, 16}, {647, 256}};
    for (const auto& [command, colours] : reductions) {
        const QImage result = run(command, picture);
        EXPECT_LE(test::distinctColours(result), colours) << command;
        // A picture of one flat colour would meet the upper limit too, so at least two colours
        // must remain.
        EXPECT_GT(test::distinctColours(result), 1) << command;
    }
    // The two grey reductions and the plain grey conversion must leave red, green and blue equal
    // in every pixel.
    for (const int command : {633, 641, 465}) {
        const QImage result = run(command, picture);
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x) {
                const QColor colour = result.pixelColor(x, y);
                ASSERT_TRUE(colour.red() == colour.green() && colour.green() == colour.blue())
                    << command << " is not grey at " << x << "," << y;
            }
    }
}

TEST(ViewerOperations, MonochromeIsBlackAndWhiteWithTheSameLight)
{
    const QImage picture = patternPicture(64, 48);
    const QImage result = run(580, picture);
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x) {
            // QRgb holds alpha in its top byte; the mask drops it, so that black is 0 whatever the
            // alpha.
            const QRgb pixel = result.pixel(x, y) & 0xffffff;
            ASSERT_TRUE(pixel == 0 || pixel == 0xffffff) << x << "," << y;
        }
    EXPECT_NEAR(test::meanBrightness(result), test::meanBrightness(picture), 20);
}

TEST(ViewerOperations, ContrastCommandsGoTheWayTheirNamesSay)
{
    const QImage picture = patternPicture(64, 48);
    const double spread = test::brightnessSpread(picture);
    EXPECT_LT(test::brightnessSpread(run(441, picture)), spread) << "降低 lowers the contrast";
    EXPECT_GT(test::brightnessSpread(run(442, picture)), spread) << "提高 raises the contrast";
}

TEST(ViewerOperations, SizeAndBrightnessSurviveWhereTheyShould)
{
    // Neither side is a multiple of ten, so scaling down and up again by ten could not give this
    // size back by itself: 101 would become 10 and then 100.
    const QImage picture = patternPicture(101, 75);
    const QImage pixelated = run(657, picture);
    EXPECT_EQ(pixelated.size(), picture.size()) << "pixelate keeps the size";
    EXPECT_EQ(run(439, picture).size(), picture.size());
    // sRGB, not the linear space that darkens.
    EXPECT_NEAR(test::meanBrightness(run(534, picture)), test::meanBrightness(picture), 3);
    // The shadow makes the canvas wider, but the picture must stay at the top left, so pixel (6,
    // 6) has the same place in both.
    const QImage shadow = run(658, picture);
    EXPECT_GT(shadow.width(), picture.width());
    EXPECT_EQ(shadow.pixelColor(6, 6), picture.pixelColor(6, 6)) << "the picture lies on top";
}

TEST(ViewerOperations, ResizeUsesItsFilterAndRefusesNoPixels)
{
    const QImage picture = patternPicture(80, 60);
    const double brightness = test::meanBrightness(picture);
    for (const QString& filter : resizeFilters()) {
        // The temporary from toLatin1 lives until the end of this full expression, so the pointer
        // is valid for the whole call but must not be kept after it.
        auto smaller = resized(picture, 33, 21, filter.toLatin1().constData());
        ASSERT_TRUE(smaller) << filter.toStdString();
        EXPECT_EQ(smaller->size(), QSize(33, 21));
        EXPECT_NEAR(test::meanBrightness(*smaller), brightness, 12)
            << filter.toStdString() << " is not black";
    }
    // Lanczos and nearest-neighbour differ: the better quality is not a sampling.
    auto lanczos = resized(picture, 33, 21, "Lanczos");
    auto point = resized(picture, 33, 21, "Point");
    // The result has 33 x 21 = 693 pixels, of which more than 100 must differ between the two
    // filters.
    EXPECT_GT(test::differingPixels(*lanczos, *point), 100);
    // A side of zero must come back as a failure, whichever side it is.
    EXPECT_FALSE(resized(picture, 0, 21, "Lanczos"));
    EXPECT_FALSE(resized(picture, 10, 0, "Lanczos"));
}

TEST(ViewerOperations, CropKeepsEveryPixelInsideItsShape)
{
    QImage picture = patternPicture(60, 40);
    // The colour that a screen-based crop would have taken for its key.
    picture.setPixelColor(30, 20, QColor(254, 254, 254));
    // The rectangle is given as left, top, width and height, so the result's (0, 0) is the
    // picture's (10, 5).
    Selection rectangle{SelectionShape::Rectangle, QRect(10, 5, 40, 30), {}};
    auto kept = cropped(picture, rectangle);
    ASSERT_TRUE(kept);
    EXPECT_EQ(test::differingPixels(*kept, picture.copy(10, 5, 40, 30)), 0);

    Selection ellipse{SelectionShape::Ellipse, QRect(10, 5, 40, 30), {}};
    auto oval = cropped(picture, ellipse);
    ASSERT_TRUE(oval);
    // Point (20, 15) of the result is (30, 20) of the picture, the pixel set to 254 above: it must
    // not be mistaken for a transparent key.
    EXPECT_EQ(oval->pixelColor(20, 15), QColor(254, 254, 254)) << "inside stays opaque";
    EXPECT_EQ(oval->pixelColor(0, 0).alpha(), 0) << "outside the ellipse is transparent";
    // The middle of the top edge is where the ellipse touches its bounding rectangle, so it is
    // still opaque.
    EXPECT_EQ(oval->pixelColor(20, 0).alpha(), 255);

    Selection none{};
    EXPECT_FALSE(cropped(picture, none));
    // The area reaches down to row 50, past the picture's 40, and counts only as far as the
    // picture goes. Columns 10 to 49 and rows 20 to 39 vanish, leaving 60 - 40 = 20 by 40 - 20 =
    // 20.
    auto chop = chopped(picture, QRect(10, 20, 40, 30));
    ASSERT_TRUE(chop);
    EXPECT_EQ(chop->size(), QSize(20, 20));
    // Column 50 moves left by the 40 removed columns and lands at 10.
    EXPECT_EQ(chop->pixelColor(10, 10), picture.pixelColor(50, 10)) << "the right part joins";
}

TEST(ViewerTextures, AnInstalledTextureIsStretchedAndDissolvedAtThirtyPercent)
{
    const zel::test::ScratchFolder folder;
    std::filesystem::create_directory(folder / "textures");
    QImage white(100, 40, QImage::Format_RGBA8888);
    white.fill(Qt::white);
    // The texture lies in a "textures" folder below the path that withTexture is given.
    ASSERT_TRUE(writePicture(white, folder / "textures" / "brume.gif", "GIF"));
    QImage grey(64, 48, QImage::Format_RGBA8888);
    grey.fill(QColor(100, 100, 100));
    auto blended = withTexture(grey, *findTextureCommand(674), folder.path());
    ASSERT_TRUE(blended);
    EXPECT_EQ(blended->size(), grey.size());
    // The expected red is 76.5 + 70 = 146.5. The texture is only 40 rows high, so row 47 is
    // covered only if it has been stretched to the picture's 48.
    EXPECT_NEAR(blended->pixelColor(63, 47).red(), 0.3 * 255 + 0.7 * 100, 2);
    // Without the file our own texture is used, for every command of both menus.
    for (int command = 674; command <= 782; ++command)
        if (const TextureCommand* texture = findTextureCommand(command)) {
            // Numbers without a texture are skipped by the null check; for the others more than
            // 100 of the 1200 pixels must change.
            auto own = withTexture(patternPicture(40, 30), *texture, {});
            ASSERT_TRUE(own) << command;
            EXPECT_GT(test::differingPixels(*own, patternPicture(40, 30)), 100) << command;
        }
}

} // namespace

} // namespace zel::viewer
