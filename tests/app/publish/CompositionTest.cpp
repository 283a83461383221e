/*
 * Checks picture composition from two sides: the functions that write panoramas, morphs, logo
 * strips and new images, and the dialogs that gather their input. The composition tests paint
 * flat-coloured inputs into a scratch folder with an external converter, run one function, then
 * have identify read back the format and size of the result, so those tests need both programs.
 * New images are checked in memory by pixel. The dialog tests drive the widgets directly and read
 * the request, the refusal text or the recorded message box.
 */
#include "publish/compose/Compositions.h"
#include "publish/compose/NewImageDialog.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace zel;
using zel::test::judge;

// The trailing comma in the format separates frames: identify prints one entry per frame, so a GIF
// of five frames gives five entries in one string.
std::string sizes(const std::filesystem::path& file)
{
    return test::textOf(judge("identify", {"-format", "%m %wx%h,", file.string()}));
}

// The extension in the name decides the file format that the converter writes.
std::filesystem::path picture(const test::ScratchFolder& folder, const std::string& name,
    const std::string& size, const std::string& colour)
{
    const auto file = folder / name;
    judge(test::convertProgram(), {"-size", size, "xc:" + colour, file.string()});
    return file;
}

TEST(Panorama, TilesAreStretchedToTheLargestSizeOrToThumbnails)
{
    test::ScratchFolder folder;
    // The third file holds plain text under a .png name, so it must be left out without failing
    // the whole panorama.
    const std::vector<std::filesystem::path> files{picture(folder, "a.png", "800x600", "red"),
        picture(folder, "b 图.jpg", "640x480", "blue"), folder.write("c.png", std::string("no")),
        picture(folder, "d.png", "600x800", "green")};
    struct Case
    {
        bool vertical;
        bool thumbnails;
        const char* size;
    };
    // Three readable pictures remain. The largest width and the largest height are both 800,
    // though from different files, so a row is 3 x 800 = 2400 wide and 800 high. As thumbnails in
    // a column they give 150 by 3 x 150 = 450.
    for (const Case& c :
        {Case{false, false, "JPEG 2400x800,"}, Case{true, true, "JPEG 150x450,"}}) {
        // Both cases write to the same target, so the second also needs an existing panorama to be
        // replaced.
        publish::PanoramaRequest request{files, c.vertical, c.thumbnails, folder / "panorama.jpg"};
        publish::WorkProgress progress;
        auto made = publish::makePanorama(request, progress);
        ASSERT_TRUE(made) << made.message();
        EXPECT_EQ(made->leftOut, std::vector<std::filesystem::path>{files[2]});
        EXPECT_EQ(sizes(request.target), c.size);
    }
}

TEST(Morph, FramesTakeTheSourceSizeAndAreKeptWhenAsked)
{
    test::ScratchFolder folder;
    const auto first = picture(folder, "first.png", "100x80", "red");
    const auto second = picture(folder, "second.png", "50x50", "blue");
    std::filesystem::create_directory(folder / "frames");
    auto made = publish::makeMorph({first, second, 3, folder / "morph.gif", folder / "frames"});
    ASSERT_TRUE(made) << made.message();
    // Three steps between the two pictures plus the pictures themselves make five frames, and the
    // 50x50 second picture is brought to the 100x80 of the first.
    EXPECT_EQ(
        sizes(folder / "morph.gif"), "GIF 100x80,GIF 100x80,GIF 100x80,GIF 100x80,GIF 100x80,");
    EXPECT_EQ(made->size(), 6u);
    EXPECT_EQ(sizes(folder / "frames" / "morph_4.bmp"), "BMP3 100x80,");
    // The GIF may not replace one of its own pictures.
    EXPECT_FALSE(publish::makeMorph({first, second, 3, first, {}}));
}

TEST(Logo, IsAStripOfTenFrames)
{
    test::ScratchFolder folder;
    const auto first = picture(folder, "a.png", "640x480", "red");
    const auto second = picture(folder, "b.png", "300x900", "yellow");
    ASSERT_TRUE(publish::makeLogoStrip(first, second, folder / "logo.bmp"));
    // Ten frames of 22x22 stacked downwards give 22x220, whatever the proportions of the two
    // sources.
    EXPECT_EQ(sizes(folder / "logo.bmp"), "BMP3 22x220,");
}

TEST(NewImage, LengthsConvertBetweenUnitsAndBack)
{
    using publish::LengthUnit;
    struct Case
    {
        double value;
        LengthUnit from;
        LengthUnit to;
        double expected;
    };
    // The expected values follow from 96 pixels and 2.54 centimetres to the inch: 400 / 96 x 2.54
    // = 10.583. The inputs are already rounded, so the way back gives 4.1665 x 96 = 399.98 and
    // needs the tolerance.
    for (const Case& c : {Case{400, LengthUnit::Pixel, LengthUnit::Centimetre, 10.583},
             Case{10.583, LengthUnit::Centimetre, LengthUnit::Inch, 4.1665},
             Case{4.1665, LengthUnit::Inch, LengthUnit::Pixel, 399.98},
             Case{2.54, LengthUnit::Centimetre, LengthUnit::Pixel, 96}})
        EXPECT_NEAR(publish::convertLength(c.value, c.from, c.to), c.expected, 0.01);
}

TEST(NewImage, PlainAndGradientPictures)
{
    // The colour keeps red in its lowest byte, so 0x0000ff comes out as pure red and not as blue.
    publish::NewImageRequest plain{5, 4, 1, 0x0000ff, 0, 0, "x"};
    auto red = publish::makeNewImage(plain);
    ASSERT_TRUE(red) << red.message();
    EXPECT_EQ(red->size(), QSize(5, 4));
    EXPECT_EQ(red->pixelColor(2, 2), QColor(255, 0, 0));
    publish::NewImageRequest gradient{3, 50, 0, 0, 0x000000, 0xffffff, "y"};
    auto grey = publish::makeNewImage(gradient);
    ASSERT_TRUE(grey);
    // The gradient runs from top to bottom; the margins of 10 leave room for the end rows to miss
    // pure black and white slightly.
    EXPECT_LT(grey->pixelColor(1, 0).red(), 10);
    EXPECT_GT(grey->pixelColor(1, 49).red(), 245);
    // A request with zero width and an empty name yields no picture.
    EXPECT_FALSE(publish::makeNewImage({0, 10, 1, 0, 0, 0, ""}));
}

} // namespace

#include <QComboBox>
#include <QDoubleSpinBox>

namespace {

// Switching the width's unit converts the number, and back again gives the same 400 pixels;
// a size in centimetres reaches the picture in pixels.
TEST(NewImage, TheDialogConvertsUnitsBothWays)
{
    // The dialog writes its result into this request on accept, so the request is declared first
    // and outlives it.
    zel::publish::NewImageRequest request;
    zel::publish::NewImageDialog dialog(request, nullptr);
    dialog.show();
    // The widgets are found by position, so the test relies on the width's controls coming before
    // the height's.
    auto* width = dialog.findChildren<QDoubleSpinBox*>().at(0);
    auto* height = dialog.findChildren<QDoubleSpinBox*>().at(1);
    auto* unit = dialog.findChildren<QComboBox*>().at(0);
    auto* heightUnit = dialog.findChildren<QComboBox*>().at(1);
    EXPECT_DOUBLE_EQ(width->value(), 400);
    // The unit list runs centimetre, inch, pixel, as indexes 0, 1 and 2.
    unit->setCurrentIndex(0);
    EXPECT_NEAR(width->value(), 10.58, 0.01);
    unit->setCurrentIndex(1);
    EXPECT_NEAR(width->value(), 4.17, 0.01);
    unit->setCurrentIndex(2);
    // Rounding in the shown number adds up: 4.17 x 96 is 400.32, hence the half pixel of
    // tolerance. The request below must still get a whole 400.
    EXPECT_NEAR(width->value(), 400, 0.5);
    heightUnit->setCurrentIndex(0);
    height->setValue(2.54);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(request.width, 400);
    EXPECT_EQ(request.height, 96);
    EXPECT_EQ(request.isPlain, 1);
    EXPECT_EQ(request.name, "未命名");
}

} // namespace

#include "publish/compose/CompositionDialogs.h"

#include <QAbstractButton>
#include <QDialogButtonBox>

#include <algorithm>

namespace {

// An empty picture field is refused by the role that the order radios give it; help is at hand.
TEST(LogoDialog, RefusesAnEmptyPictureByItsPlaceAndOffersHelp)
{
    struct Case
    {
        bool swapped;
        const char* one;
        const char* two;
        const char* refusal;
    };
    // Without the swap the first field is the first picture; with it the second field is, so the
    // same empty field is refused with a different text.
    for (const Case& c : {Case{false, "", "/b.png", "请输入第一幅图像的名称。"},
             Case{false, "/a.png", "", "请输入第二幅图像的名称。"},
             Case{true, "/a.png", "", "请输入第一个源的名称。"},
             Case{true, "", "/b.png", "请输入第二幅图像的名称。"}}) {
        zel::publish::LogoDialog::Values values{"/tmp", "logo", c.one, c.two, c.swapped ? 1 : 0};
        zel::publish::LogoDialog dialog(values, nullptr);
        dialog.show();
        EXPECT_EQ(dialog.form().validate(), QString::fromUtf8(c.refusal)) << c.one << c.two;
        const auto help = dialog.buttons()->buttons();
        EXPECT_TRUE(std::any_of(help.begin(), help.end(),
            [](auto* button) { return button->text() == QStringLiteral("帮助"); }));
    }
}

} // namespace

#include "support/MessageBoxes.h"

namespace {

// The morph takes exactly two pictures; another count is a warning that offers help.
TEST(MorphDialog, AnotherCountThanTwoIsAWarning)
{
    zel::test::ScratchFolder folder;
    zel::test::BoxAnswers answers;
    // The picture is never created on disk, so the warning has to come from the count alone.
    zel::publish::runMorphDialog(nullptr, {folder / "a.png"}, folder.path());
    // Stops the test here if no box was recorded, before the first entry is read.
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].startsWith(QStringLiteral("请选择两幅图像。")));
    EXPECT_EQ(answers.icons[0], QMessageBox::Warning);
}

} // namespace
