/*
 * Checks the pages of PropertiesDialog against what ImageMagick and exiftool say of the same file.
 * The dialog tests put a picture in a scratch folder, open the dialog on it without showing it,
 * and find the widgets by object name, label or content. The edit test goes further: it changes
 * one row, stores it and compares exiftool's listings from before and after. Where a save button
 * is clicked, a timer that closes a modal box is queued first, since such a box would keep click()
 * from returning.
 */
#include "browser/PropertiesDialog.h"

#include "base/SafeFile.h"
#include "browser/Iptc.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

namespace zel::browser {

TEST(ExifPage, LinesSplitIntoEntryTagAndValue)
{
    // An empty first field marks a heading. With extra bars the value is what follows the last
    // one, so "a|b" gives "b". A line without bars becomes the entry, with dashes for the other
    // two.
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

TEST(ExifPage, ExportsQuoteCsvFieldsAndKeepTheAsciiLayout)
{
    const std::vector<ExifListRow> rows = {
        {QStringLiteral("Camera"), QString(), QString()},
        {QStringLiteral("Make"), QStringLiteral("010F"), QStringLiteral("Say \"cheese\"")},
    };
    // The heading row, which has no tag, is left out of the CSV, and a quote inside a field is
    // doubled.
    EXPECT_EQ(exifExportText("/p/a.jpg", rows, ExifTextExport::Csv),
        "\"Make\",\"010F\",\"Say \"\"cheese\"\"\"\r\n");
    // Here the heading stays: its name, four tabs, an empty tag, one more tab and an empty value
    // make five tabs in a row.
    EXPECT_EQ(exifExportText("/p/a.jpg", rows, ExifTextExport::Ascii),
        "FILE:\t/p/a.jpg\r\nCamera\t\t\t\t\t\r\nMake\t\t\t\t010F\tSay \"cheese\"\r\n");
}

// The image page reports what ImageMagick's identify reports of the same file: the distinct
// colours, the resolution, the compression, the palette and the comment.
TEST(ImagePage, AgreesWithIdentify)
{
    test::ScratchFolder folder;
    const auto picture = folder / "palette.png";
    // Three 20x10 tiles joined side by side make a 60x10 picture of exactly three colours; the
    // PNG8: prefix forces a palette.
    test::judge(test::convertProgram(),
        {"-size", "20x10", "xc:red", "xc:blue", "xc:lime", "+append", "-density", "300", "-units",
            "PixelsPerInch", "-set", "comment", "a note", ("PNG8:" + picture.string())});
    const std::string counted(asText(asBytes(test::judge(
        test::convertProgram(), {("PNG:" + picture.string()), "-format", "%k", "info:"}))));
    PropertiesDialog dialog(picture);
    std::map<QString, QString> shown; // each label's text beside its field's
    for (auto* form : dialog.findChildren<QFormLayout*>())
        for (int row = 0; row < form->rowCount(); ++row) {
            // A row may lack a label or hold a layout instead of a widget; such rows end up as
            // null pointers and are passed over.
            auto* label = form->itemAt(row, QFormLayout::LabelRole);
            auto* field = form->itemAt(row, QFormLayout::FieldRole);
            auto* name = label ? qobject_cast<QLabel*>(label->widget()) : nullptr;
            auto* text = field ? qobject_cast<QLabel*>(field->widget()) : nullptr;
            if (name && text)
                shown[name->text()] = text->text();
        }
    // A label that is absent reads as an empty string from the map, so the check fails instead of
    // crashing.
    EXPECT_EQ(shown[QStringLiteral("实际使用颜色数:")], QString::fromStdString(counted));
    // PNG stores the resolution in whole pixels per metre: 300 dpi becomes 11811, which is
    // 299.9994 dpi when read back and shows as 300.0 only after rounding.
    EXPECT_EQ(shown[QStringLiteral("分辨率:")], QStringLiteral("300.0 x 300.0 dpi"));
    EXPECT_EQ(shown[QStringLiteral("压缩:")], QStringLiteral("ZIP"));
    bool commented = false;
    // The comment box is recognised by its content alone, so any of the dialog's text boxes may
    // hold it.
    for (auto* box : dialog.findChildren<QPlainTextEdit*>())
        commented = commented || box->toPlainText() == QStringLiteral("a note");
    EXPECT_TRUE(commented);
    // Stays false if no check box carries the label, so a missing box fails the test as well.
    bool palette = false;
    for (auto* box : dialog.findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("该图像有调色板"))
            palette = box->isChecked();
    EXPECT_TRUE(palette);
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
    // At least one heading plus the two tags written above.
    ASSERT_GT(list->topLevelItemCount(), 2);
    // Column 1 holds the tag and column 2 the value, so an empty column 1 means a heading.
    EXPECT_TRUE(list->topLevelItem(0)->text(1).isEmpty()) << "a heading comes first";
    // Without this flag the test would pass when no row has the tag 010F.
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

namespace {

// Every tag exiftool reads, with its group, one a line: all but the file system's facts and the
// thumbnail's offset, which says only where the writer laid the thumbnail out.
std::set<std::string> exiftoolTags(const std::filesystem::path& file)
{
    // -a keeps tags that occur more than once and -G1 adds the exact group, so the same name in
    // IFD0 and IFD1 gives two lines. Lines that are wholly identical fall together in the set.
    const ByteBuffer listed = test::judge("exiftool",
        {"-a", "-G1", "-s", "-n", "--System:all", "-x", "ThumbnailOffset", file.string()});
    std::set<std::string> lines;
    std::istringstream text{std::string(asText(asBytes(listed)))};
    for (std::string line; std::getline(text, line);)
        lines.insert(line);
    return lines;
}

} // namespace

TEST(ExifPage, AnEditChangesExactlyThatTagInTheFile)
{
    const auto sample = test::sample("exif/Canon_PowerShot_S40.jpg");
    if (sample.empty() || !test::hasProgram("exiftool"))
        GTEST_SKIP() << "no camera sample or no exiftool";
    test::ScratchFolder folder;
    const auto photo = folder / "photo.jpg";
    // The test works on a copy because store() writes into the file the dialog was opened on.
    std::filesystem::copy_file(sample, photo);
    const std::set<std::string> before = exiftoolTags(photo);
    PropertiesDialog dialog(photo);
    QTreeWidget* list = dialog.exifList();
    ASSERT_NE(list, nullptr);
    // The date of the picture's last change (IFD0, 0x0132); the maker's name would change how
    // exiftool reads the maker note.
    QTreeWidgetItem* date = nullptr;
    // If several rows carry the tag, the last one is kept.
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->topLevelItem(row)->text(1) == QStringLiteral("0132"))
            date = list->topLevelItem(row);
    ASSERT_NE(date, nullptr);
    // The editor works on the tree row itself: accepting it puts the new text into column 2.
    MetaEntryDialog editor(date);
    editor.newValue()->setText(QStringLiteral("2026:12:28 12:34:56"));
    // The first button is the accepting one, which result() confirms below. No exec() is needed,
    // since click() calls the connected slots directly.
    editor.findChild<QDialogButtonBox*>()->buttons().front()->click();
    ASSERT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(date->text(2), QStringLiteral("2026:12:28 12:34:56"));
    // This editor was opened by the test and not by the dialog, so the row has to be reported as
    // edited before store(). An empty string from store() means success.
    dialog.markExifEdited(date);
    ASSERT_EQ(dialog.store(), QString());

    const std::set<std::string> after = exiftoolTags(photo);
    // std::set keeps its elements sorted, as set_difference requires. An edited tag shows up once
    // on each side, its old line in gone and its new one in come; any other tag lost, added or
    // altered by the rewrite would add a line and break the counts of one.
    std::vector<std::string> gone, come;
    std::set_difference(
        before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    std::set_difference(
        after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(come));
    ASSERT_EQ(come.size(), 1u);
    // exiftool pads the group to 16 columns and the name to 32, hence the runs of blanks. Having
    // the group in the text proves that the edit landed in IFD0.
    EXPECT_NE(
        come.front().find("[IFD0]          ModifyDate                      : 2026:12:28 12:34:56"),
        std::string::npos)
        << come.front();
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_NE(gone.front().find("ModifyDate"), std::string::npos) << gone.front();
}

TEST(MetadataPages, IptcAndXmpAgreeWithExiftool)
{
    if (!test::hasProgram("exiftool"))
        GTEST_SKIP() << "no exiftool";
    test::ScratchFolder folder;
    const auto photo = folder / "photo.jpg";
    test::judge(test::convertProgram(), {"-size", "16x12", "xc:blue", photo.string()});
    // The character set entry marks the IPTC text as UTF-8, which the Chinese city name needs.
    // Keywords may repeat, so both values are written.
    test::judge("exiftool",
        {"-q", "-overwrite_original", "-codedcharacterset=utf8", "-IPTC:Keywords=lake",
            "-IPTC:Keywords=hill", "-IPTC:City=北京", "-IPTC:By-line=Zel \"Z\" Maker",
            "-XMP:Title=晚霞", photo.string()});
    // The table by id, as exiftool names the datasets.
    auto table = readIptc(photo);
    ASSERT_TRUE(table) << table.message();
    // The table has a row for each field whether or not the file sets it, so the loop below
    // collects just the filled ones.
    ASSERT_EQ(table->size(), 52u);
    std::map<int, QString> values;
    for (const IptcField& field : *table)
        if (!field.value.isEmpty())
            values[field.id] = field.value;
    // The two keywords share id 25 and arrive as one value joined by a comma.
    EXPECT_EQ(values,
        (std::map<int, QString>{{25, QStringLiteral("lake, hill")},
            {80, QStringLiteral("Zel \"Z\" Maker")}, {90, QStringLiteral("北京")}}));
    EXPECT_EQ(table->back().name, QStringLiteral("用户区 20"));

    PropertiesDialog dialog(photo);
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("iptcList"));
    ASSERT_NE(list, nullptr);
    // Unlike the table, the list shows just the three filled fields.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("关键词"));
    // CSV doubles the quote; the binary form is the block exiftool reads back.
    auto* form = dialog.findChild<QComboBox*>(QStringLiteral("iptcForm"));
    auto* target = dialog.findChild<QLineEdit*>(QStringLiteral("iptcTarget"));
    ASSERT_TRUE(form && target);
    // Index 2 is CSV; changing the form also changes the extension of the proposed target.
    form->setCurrentIndex(2);
    EXPECT_TRUE(target->text().endsWith(QStringLiteral("photo_IPTC.csv")));
    std::vector<IptcField> shown{{80, QStringLiteral("署名行"), QStringLiteral("Zel \"Z\" Maker")}};
    EXPECT_EQ(iptcExportText(photo, shown, IptcTextExport::Csv),
        "\"80\",\"署名行\",\"Zel \"\"Z\"\" Maker\"\r\n");

    auto* packet = dialog.findChild<QPlainTextEdit*>(QStringLiteral("xmpPacket"));
    ASSERT_NE(packet, nullptr);
    EXPECT_TRUE(packet->toPlainText().contains(QStringLiteral("晚霞")));
    auto* xmpTarget = dialog.findChild<QLineEdit*>(QStringLiteral("xmpTarget"));
    xmpTarget->setText(QString::fromStdString((folder / "packet.xml").string()));
    // A modal box opened by the save runs its own event loop and would keep click() from
    // returning. The zero timer is queued beforehand and fires inside that loop to close it.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    dialog.findChild<QPushButton*>(QStringLiteral("xmpSave"))->click();
    auto saved = readFile(folder / "packet.xml");
    ASSERT_TRUE(saved);
    // -b gives the packet as raw bytes, so the saved file has to match byte for byte, with no
    // re-encoding and no added line ending.
    const ByteBuffer theirs = test::judge("exiftool", {"-b", "-XMP", photo.string()});
    EXPECT_EQ(*saved, theirs);
}

TEST(ExifPage, TheBinaryFormWritesTheFilesExifBlock)
{
    if (!test::hasProgram("exiftool"))
        GTEST_SKIP() << "no exiftool";
    test::ScratchFolder folder;
    const auto photo = folder / "photo.jpg";
    test::judge(test::convertProgram(), {"-size", "16x12", "xc:blue", photo.string()});
    // One tag is enough to give the new JPEG an EXIF block.
    test::judge("exiftool", {"-q", "-overwrite_original", "-Artist=Zel", photo.string()});
    PropertiesDialog dialog(photo);
    auto* form = dialog.findChild<QComboBox*>(QStringLiteral("exifForm"));
    auto* target = dialog.findChild<QLineEdit*>(QStringLiteral("exifTarget"));
    ASSERT_TRUE(form && target);
    // The binary form is preselected, so the test saves under the proposed name without touching
    // either field.
    EXPECT_EQ(form->currentIndex(), 1);
    EXPECT_TRUE(target->text().endsWith(QStringLiteral("photo_EXIF.bin")));
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    dialog.findChild<QPushButton*>(QStringLiteral("exifSave"))->click();
    auto saved = readFile(target->text().toStdString());
    ASSERT_TRUE(saved);
    // exiftool returns the block from its TIFF header on, whereas the saved file starts with the
    // six-byte identifier. The length is spelled out because the literal holds two NULs; without
    // it the view would end after four characters.
    ByteBuffer expected = toBuffer(std::string_view("Exif\0\0", 6));
    append(expected, asBytes(test::judge("exiftool", {"-b", "-EXIF", photo.string()})));
    EXPECT_EQ(*saved, expected);
}

} // namespace zel::browser
