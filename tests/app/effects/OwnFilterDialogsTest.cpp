/*
 * Exercises the dialogs for user-made filters on a flat picture, where one pixel tells the result.
 * A point filter computes value * multiplier / divisor + bias, tries are shown on the target as
 * trials, and accept() turns them into edits.
 */
#include "effects/filters/OwnFilterDialogs.h"
#include "FakeFilterTarget.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace zel::effects {

TEST(OwnFilterDialog, OpensOnTheFirstPresetAndKeepsEveryTryOnOk)
{
    test::ScratchFolder folder;
    FakeFilterTarget target(8, 6, qRgb(100, 150, 200));
    OwnFilterDialog point(1, target, folder / "ownfilters.ini", nullptr);
    const OwnFilter first = point.filter();
    EXPECT_EQ(first.multiplier, 2);
    EXPECT_EQ(first.divisor, 1);
    EXPECT_EQ(first.bias, -128);
    point.test();
    point.test();
    // Each try builds on the one before: 100 -> 72 -> 16.
    EXPECT_EQ(qRed(target.shown.pixel(0, 0)), 16);
    point.undo();
    // Undo drops both tries at once: the target is handed a null trial, which it keeps as a null
    // image.
    EXPECT_TRUE(target.shown.isNull());
    point.test();
    point.test();
    point.accept();
    // One edit for each try since the undo; the two tries before it are not counted.
    EXPECT_EQ(target.pushed.size(), 2u);

    OwnFilterDialog kernel(3, target, folder / "ownfilters.ini", nullptr);
    const OwnFilter contour = kernel.filter();
    // Index 4 is the centre of the 3 x 3 kernel and index 0 a corner.
    EXPECT_EQ(contour.kernel[4], 8);
    EXPECT_EQ(contour.kernel[0], -1);
    EXPECT_EQ(contour.bias, 255);
}

TEST(SavedFiltersDialog, OkWithoutATryAppliesTheSelectedFilterOnce)
{
    test::ScratchFolder folder;
    const OwnFilterFile file(folder / "ownfilters.ini");
    ASSERT_TRUE(file.save({1, 5, "negative", -1, 1, 255, {}}));
    FakeFilterTarget target(8, 6, qRgb(100, 150, 200));
    SavedFiltersDialog saved(target, folder / "ownfilters.ini", nullptr);
    EXPECT_EQ(saved.rows(), 1);
    saved.accept();
    ASSERT_EQ(target.pushed.size(), 1u);
    // 100 * -1 / 1 + 255 = 155.
    EXPECT_EQ(qRed(target.pushed[0].pixel(3, 3)), 155);
}

} // namespace zel::effects
