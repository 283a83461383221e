#include "ViewerPictures.h"

#include "viewer/ViewerWindow.h"
#include "viewer/dialogs/ColourDialogs.h"
#include "viewer/dialogs/HistogramDialog.h"
#include "viewer/dialogs/PhoneResizeDialog.h"
#include "viewer/dialogs/Telephones.h"
#include "viewer/operations/Operations.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace zel::viewer {

namespace {

TEST(Telephones, GroupMakersWithoutCaseAndKeepEveryCharacter)
{
    const auto makers = parseTelephones("ABC\tOne\t128\t160\r\n"
                                        "abc\tTwo\t176\t220\r\n"
                                        "AB\tThree\t96\t96\r\n"
                                        "broken line\r\n"
                                        "ABC\tFour\t240\t96");
    ASSERT_EQ(makers.size(), 3u) << "AB is a maker of its own, and ABC comes back after it";
    EXPECT_EQ(makers[0].models.size(), 2u);
    EXPECT_EQ(makers[1].name, "AB");
    EXPECT_EQ(makers[2].models[0].height, "96") << "the last line keeps its last characters";
    EXPECT_EQ(sizeOf("128px"), 128);
    EXPECT_EQ(sizeOf(""), 0);
}

class Viewer : public testing::Test
{
protected:
    Viewer()
        : window(settings, options)
    {
        window.showDocument(std::make_unique<Document>(test::patternPicture(60, 40), "p.png"));
    }
    core::Settings settings;
    ViewerOptions options;
    ViewerWindow window;
};

TEST_F(Viewer, PhoneResizeGivesTheModelsExactSize)
{
    PhoneResizeDialog dialog(
        window.editTarget(), parseTelephones("Maker\tModel\t128\t160\r\n"), &window);
    QTreeWidget* tree = dialog.tree();
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    dialog.accept();
    EXPECT_EQ(window.document()->current().size(), QSize(128, 160));
    EXPECT_EQ(window.document()->history().size(), 2u);
}

TEST_F(Viewer, ReplaceColourTestsWithoutAStepAndKeepsToTheSelection)
{
    QImage picture(20, 10, QImage::Format_RGBA8888);
    picture.fill(QColor(255, 128, 0));
    window.showDocument(std::make_unique<Document>(picture, "orange.png"));
    EXPECT_EQ(displayText(QColor(255, 128, 0)), "# FF 80 00");
    const auto options = replaceOptions(QColor(255, 128, 0), Qt::blue, 10, QRect(2, 3, 4, 5));
    EXPECT_EQ(options,
        (std::vector<std::string>{
            "-fuzz", "2570", "-region", "4x5+2+3", "-fill", "#0000ff", "-opaque", "#ff8000"}));
    ReplaceColourDialog dialog(window.editTarget(), QColor(255, 128, 0), QRect(), &window);
    dialog.setReplacement(Qt::blue);
    dialog.test();
    dialog.test();
    EXPECT_EQ(window.document()->history().size(), 1u) << "Test shows, it does not push";
    dialog.accept();
    EXPECT_EQ(window.document()->history().size(), 2u);
    EXPECT_EQ(window.document()->current().pixelColor(5, 5), QColor(Qt::blue));
}

TEST(ViewerColours, TransparencyStartsAtTheClickedPixel)
{
    QImage picture(10, 10, QImage::Format_RGBA8888);
    picture.fill(Qt::white);
    for (int y = 0; y < 10; ++y)
        picture.setPixelColor(5, y, Qt::black);
    auto result = transparentFrom(picture, QPoint(8, 8));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->pixelColor(9, 0).alpha(), 0) << "connected to the click";
    EXPECT_EQ(result->pixelColor(0, 0).alpha(), 255) << "beyond the black line";
    EXPECT_EQ(result->pixelColor(5, 5).alpha(), 255);
    EXPECT_EQ(transparentColour(*result), QColor(Qt::white));
    EXPECT_FALSE(transparentColour(withoutTransparency(*result)).isValid());
}

TEST(ViewerColours, HistogramCountsGreyAsTheEyeSeesIt)
{
    QImage red(4, 3, QImage::Format_RGBA8888);
    red.fill(QColor(255, 0, 0));
    const Histogram counted = histogramOf(red);
    EXPECT_EQ(counted.counts[0][255], 12);
    EXPECT_EQ(counted.counts[1][0], 12);
    EXPECT_EQ(counted.counts[3][76], 12);
    EXPECT_EQ(counted.largest, 12);
}

} // namespace

} // namespace zel::viewer
