/*
 * Checks the undo history, the document that wraps it, the mapping between view and picture, and
 * the file size text. The history tests push pictures that can be told apart, then walk back and
 * forth and compare what becomes current. The document tests cover when an edit counts as a step
 * and what it does to the selection.
 */
#include "viewer/document/Document.h"
#include "ViewerPictures.h"
#include "viewer/canvas/ViewTransform.h"
#include "viewer/save/Save.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zel::viewer {

namespace {

// The height is fixed, so the width serves as the mark by which a version is recognised.
QImage filled(int width, QColor colour)
{
    QImage picture(width, 10, QImage::Format_RGBA8888);
    picture.fill(colour);
    return picture;
}

TEST(History, AnUndoneEditNeverComesBack)
{
    History history;
    history.reset(filled(10, Qt::white));
    history.push(filled(11, Qt::red));
    history.push(filled(12, Qt::green));
    EXPECT_TRUE(history.undo());
    EXPECT_EQ(history.current().width(), 11);
    EXPECT_TRUE(history.canRedo());
    // Pushing after an undo drops the undone version: widths 10, 11 and 13 remain, and 12 is gone.
    history.push(filled(13, Qt::blue));
    EXPECT_EQ(history.size(), 3u) << "the loaded copy, the first edit and the new one";
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo());
    EXPECT_EQ(history.current().width(), 13);
    EXPECT_TRUE(history.undo());
    EXPECT_TRUE(history.undo());
    EXPECT_FALSE(history.undo()) << "the first version stays current";
    EXPECT_EQ(history.current().width(), 10);
    EXPECT_TRUE(history.redo());
    EXPECT_EQ(history.current().width(), 11);
    // Drops all later versions, including the one that could still be redone.
    EXPECT_TRUE(history.restoreFirst());
    EXPECT_EQ(history.size(), 1u);
    EXPECT_FALSE(history.canUndo() || history.canRedo());
    EXPECT_FALSE(history.restoreFirst()) << "nothing to restore in a fresh picture";
}

TEST(History, StepsBeyondTheBudgetAreStoredAndComeBackExact)
{
    const zel::test::ScratchFolder folder;
    const QImage pattern = test::patternPicture(300, 200);
    std::vector<QImage> versions{pattern};
    // The mirroring runs horizontal, none, both, none, horizontal, so neighbouring versions are
    // never mirrored alike.
    for (int step = 1; step <= 5; ++step)
        versions.push_back(pattern.mirrored(step % 2 == 1, step % 3 == 0));
    History history;
    // Room for two versions beside the current one.
    history.setMemoryBudget(2 * size_t(pattern.sizeInBytes()), folder.path());
    history.reset(versions[0]);
    for (size_t step = 1; step < versions.size(); ++step) {
        history.push(versions[step]);
        ASSERT_TRUE(history.keepWithinBudget());
        EXPECT_FALSE(history.overBudget());
    }
    EXPECT_EQ(history.size(), 6u) << "the history is never cut short";
    // Six versions less the current one and the two that fit the budget leave three on disk.
    EXPECT_EQ(history.storedCount(), 3u) << "the three farthest from the current one";
    // The test lowers the unsigned counter before the body runs, so the body sees 4 down to 0 and
    // stops there.
    for (size_t step = versions.size() - 1; step-- > 0;) {
        ASSERT_TRUE(history.prepare(step));
        ASSERT_TRUE(history.undo());
        ASSERT_TRUE(history.keepWithinBudget());
        EXPECT_EQ(test::differingPixels(history.current(), versions[step]), 0) << step;
    }
    // The way forward goes without prepare, and stored versions must still come back.
    while (history.canRedo())
        ASSERT_TRUE(history.redo());
    EXPECT_EQ(test::differingPixels(history.current(), versions.back()), 0);
    auto first = history.at(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(test::differingPixels(*first, pattern), 0);
    history.reset(pattern);
    // The undo work folder holds its mark and the folder of the stored versions, now empty.
    const auto undoFolder = *std::filesystem::directory_iterator(folder.path());
    EXPECT_TRUE(std::filesystem::is_empty(undoFolder.path() / "work"))
        << "a dropped step leaves no file";
}

TEST(Document, AnEditThatChangesNothingMakesNoStep)
{
    Document document(test::patternPicture(20, 10), "p.png");
    EXPECT_FALSE(document.push(test::patternPicture(20, 10)));
    // Another pixel format with the same colours is no change, whereas the resolution below counts
    // although no pixel differs.
    EXPECT_FALSE(
        document.push(test::patternPicture(20, 10).convertToFormat(QImage::Format_ARGB32)));
    QImage denser = test::patternPicture(20, 10);
    denser.setDotsPerMeterX(denser.dotsPerMeterX() * 2);
    EXPECT_TRUE(document.push(denser)) << "a new resolution is an edit";
    EXPECT_EQ(document.history().size(), 2u);
}

TEST(Document, AFrameStartsANewHistoryAndASizeChangeDropsTheSelection)
{
    Document document("/tmp/animation.gif", filled(10, Qt::white), 3, "GIF");
    document.push(filled(10, Qt::red));
    document.selection().bounds = QRect(1, 1, 4, 4);
    document.push(filled(10, Qt::blue));
    EXPECT_TRUE(document.selection().active()) << "the same size keeps the selection";
    document.push(filled(20, Qt::blue));
    EXPECT_FALSE(document.selection().active());
    document.showFrame(2, filled(10, Qt::black));
    EXPECT_EQ(document.frame(), 2);
    // The four versions of the earlier frame are gone, and the new frame is the only entry.
    EXPECT_EQ(document.history().size(), 1u);
    EXPECT_EQ(document.title(), "animation.gif");
    EXPECT_EQ(Document(filled(5, Qt::red), "mask.png").title(), "mask.png");
}

// offset is the blank space before a picture smaller than the viewport, range how far a larger one
// can scroll; along each axis at least one of them is 0.
struct CentringCase
{
    QSize viewport;
    QSize picture;
    QPoint offset;
    QSize range;
};

class Centring : public testing::TestWithParam<CentringCase>
{
};

TEST_P(Centring, CentresASmallPictureAndScrollsALargeOne)
{
    ViewTransform view;
    view.setViewportSize(GetParam().viewport);
    view.setPictureSize(GetParam().picture);
    EXPECT_EQ(view.centreOffset(), GetParam().offset);
    EXPECT_EQ(view.scrollRange(), GetParam().range);
}

// Viewport and picture are halved separately: 801 / 2 - 100 / 2 = 400 - 50 = 350, and 600 / 2 - 51
// / 2 = 300 - 25 = 275. Halving the difference of 549 would give 274.
INSTANTIATE_TEST_SUITE_P(Viewer, Centring,
    testing::Values(CentringCase{{801, 600}, {100, 51}, {350, 275}, {0, 0}},
        CentringCase{{400, 300}, {1000, 100}, {0, 100}, {600, 0}},
        CentringCase{{300, 300}, {100, 1000}, {100, 0}, {0, 700}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, and must be unique within the
        // suite.
        const auto& c = info.param;
        return std::to_string(c.picture.width()) + "x" + std::to_string(c.picture.height()) + "_In"
            + std::to_string(c.viewport.width()) + "x" + std::to_string(c.viewport.height());
    });

TEST(ViewTransform, MapsBothWaysAtAnyScaleAndKeepsItsBounds)
{
    ViewTransform view;
    view.setViewportSize({200, 150});
    view.setPictureSize({400, 300});
    view.setScale(2.5);
    view.setScroll({123, 77});
    for (const QPoint pixel : {QPoint(0, 0), QPoint(57, 41), QPoint(399, 299)}) {
        // The middle of a pixel is mapped, so rounding cannot tip the way back into a neighbour.
        const QPointF centre = view.toView(QPointF(pixel) + QPointF(0.5, 0.5));
        EXPECT_EQ(view.toPicture(centre), pixel);
    }
    // Across, 123 / 2.5 = 49.2 and 323 / 2.5 = 129.2, so pixels 49 to 129 are touched, 81 in all.
    // Partly visible pixels count.
    EXPECT_EQ(view.pictureArea(QRect(0, 0, 200, 150)), QRect(49, 30, 81, 61));
    view.setScroll({100000, -5});
    // The range across is 400 * 2.5 - 200 = 800, and a negative scroll becomes 0.
    EXPECT_EQ(view.scroll(), QPoint(800, 0)) << "kept within the range";
    view.setScale(1e9);
    EXPECT_EQ(view.scale(), ViewTransform::maximumScale);
    view.setScale(0);
    EXPECT_EQ(view.scale(), ViewTransform::minimumScale);
    view.setFitted(true);
    // Fitting replaces the scale set before: 200 / 400 = 0.5.
    EXPECT_EQ(view.shownSize(), QSize(200, 150));
    EXPECT_EQ(view.toPicture(QPointF(199.5, 149.5)), QPoint(399, 299));
}

TEST(FileSize, ShowsTwoTruncatedDecimals)
{
    EXPECT_EQ(kilobytesText(1500), "1.46 KB");
    EXPECT_EQ(kilobytesText(1029), "1.00 KB");
    // 1023 / 1024 is 0.999, which rounding would show as 1.00.
    EXPECT_EQ(kilobytesText(1023), "0.99 KB");
    // The ull suffix is needed, because 5 << 30 does not fit a 32-bit int.
    EXPECT_EQ(kilobytesText(5ull << 30), "5242880.00 KB");
}

} // namespace

} // namespace zel::viewer
