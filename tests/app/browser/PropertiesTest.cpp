#include "browser/PropertiesDialog.h"

#include "support/TestSupport.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace zel::browser {

TEST(ExifPage, LinesSplitIntoEntryTagAndValue)
{
    const struct
    {
        const char* line;
        const char* entry;
        const char* tag;
        const char* value;
    } cases[] = {
        {"|Camera|", "Camera", "", ""},
        {"010F|Make|Zel Optics", "Make", "010F", "Zel Optics"},
        {"9286|Comment|a|b", "Comment", "9286", "b"},
        {"loose", "loose", "-", "-"},
    };
    for (const auto& each : cases) {
        const ExifListRow row = exifListRow(each.line);
        EXPECT_EQ(row.entry, QString::fromUtf8(each.entry)) << each.line;
        EXPECT_EQ(row.tag, QString::fromUtf8(each.tag)) << each.line;
        EXPECT_EQ(row.value, QString::fromUtf8(each.value)) << each.line;
    }
}

TEST(ExifPage, ListsTheReadersLinesOfARealJpeg)
{
    if (!test::hasProgram("exiftool"))
        GTEST_SKIP() << "no exiftool";
    test::ScratchFolder folder;
    const auto photo = folder / "photo.jpg";
    test::judge(test::convertProgram(), {"-size", "16x12", "xc:blue", photo.string()});
    test::judge(
        "exiftool", {"-q", "-overwrite_original", "-Make=Zel Optics", "-Model=Z1", photo.string()});
    PropertiesDialog dialog(photo);
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("exifList"));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->topLevelItemCount(), 2);
    EXPECT_TRUE(list->topLevelItem(0)->text(1).isEmpty()) << "a heading comes first";
    bool make = false;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        if (item->text(1) == QStringLiteral("010F")) {
            make = true;
            EXPECT_EQ(item->text(2), QStringLiteral("Zel Optics"));
        }
    }
    EXPECT_TRUE(make);
}

} // namespace zel::browser
