/*
 * Checks how the filter sheet moves settings between its pages, .ini files and the caller's
 * Settings. Saving collects the pages into a file, loading replaces the sheet's working copy, and
 * accept() is what carries that copy into the Settings object it was opened on. Saving also checks
 * the entries and writes no file when one is missing.
 */
#include "effects/batch/FilterSheet.h"
#include "support/TestSupport.h"

#include "core/settings/SettingsStore.h"

#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace zel::effects {

TEST(FilterSheet, SavesEveryPageAndLoadsFilesAtOnce)
{
    test::ScratchFolder folder;
    core::Settings settings;
    settings.filters.resize = 1;
    settings.filters.resizeWidth = 640;
    settings.filters.resizeHeight = 480;
    settings.filters.blur = 1;
    settings.filters.blurRadius = 3;
    settings.filters.blurSigma = 2;
    settings.filters.effect3d = 1;
    settings.filters.effect3dWidth = 6;
    settings.filters.effect3dHeight = 4;
    FilterSheet sheet(settings, folder.path(), nullptr);
    sheet.show();
    // Saved before accept(), straight from the pages, and read back through the settings store
    // rather than through the sheet.
    ASSERT_TRUE(sheet.saveFile(folder / "mine.ini"));
    const core::FilterSettings saved
        = core::SettingsStore::loadEffects(folder / "mine.ini").value();
    EXPECT_EQ(saved.resizeWidth, 640); // the emphasis page is saved as well
    EXPECT_EQ(saved.blurSigma, 2);
    EXPECT_EQ(saved.effect3d, 1); // and the three-dimensional border
    EXPECT_EQ(saved.effect3dWidth, 6);
    EXPECT_EQ(saved.effect3dHeight, 4);

    core::FilterSettings other;
    other.swirl = 1;
    other.swirlFactor = 45;
    // Written without the sheet, so loadFile() has to bring in values that its pages have never
    // held.
    ASSERT_TRUE(core::SettingsStore::saveEffects(other, folder / "other.ini"));
    ASSERT_TRUE(sheet.loadFile(folder / "other.ini"));
    EXPECT_EQ(sheet.working().swirlFactor, 45);
    sheet.accept();
    EXPECT_EQ(settings.filters.swirlFactor, 45);
    // The remembered path is that of the file loaded last, not of mine.ini, which was saved
    // earlier.
    EXPECT_EQ(settings.main.iniEffectsPath, (folder / "other.ini").string());
}

TEST(FilterSheet, RefusesASwitchedOnGroupWithoutItsNumber)
{
    test::ScratchFolder folder;
    core::Settings settings;
    settings.filters.charcoal = 1;
    // 0 counts as no number given, so the group is on but incomplete.
    settings.filters.charcoalFactor = 0;
    FilterSheet sheet(settings, folder.path(), nullptr);
    sheet.show();
    const Status saved = sheet.saveFile(folder / "x.ini");
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.message(), "请输入系数。");
    EXPECT_FALSE(std::filesystem::exists(folder / "x.ini"));
}

} // namespace zel::effects
