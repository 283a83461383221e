// The properties of one file: its file-system facts, its picture's facts, its description, and
// the catalogues page, where a tick puts the file into a catalogue and clearing it takes it out.
#pragma once

#include <QDialog>
#include <QString>

#include "base/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zel::exif {
struct ExifEdit;
}

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace zel::browser {

class PropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    PropertiesDialog(std::filesystem::path file, QWidget* parent = nullptr);
    QTreeWidget* catalogues() const { return catalogues_; }
    // Writes the ticks into the catalogues and edited EXIF values into the file; an empty text,
    // or what went wrong.
    QString store();
    QTreeWidget* exifList() const { return exifList_; }
    // Marks a row of the EXIF list whose value the entry editor changed.
    void markExifEdited(QTreeWidgetItem* row);
    // Writes the edited EXIF rows, and only those, into the file; an empty text, or why not.
    QString writeExifEdits();

private:
    std::filesystem::path file_;
    QTreeWidget* catalogues_;
    QTreeWidget* exifList_ = nullptr;
    int shownTab_ = 0;
    QWidget* filePage();
    QWidget* imagePage(); // null when the file is not a picture
    QWidget* descriptionPage();
    QWidget* exifPage();
    QWidget* iptcPage();
    QWidget* xmpPage();
    void reportExport(const Status& written);
};

// The editor of one metadata row: it shows the row's entry, label and value and, on OK with a
// new value, puts that value into the row.
class MetaEntryDialog : public QDialog
{
    Q_OBJECT

public:
    MetaEntryDialog(QTreeWidgetItem* row, QWidget* parent = nullptr);
    QLineEdit* newValue() const { return edit_; }

private:
    QTreeWidgetItem* row_;
    QLineEdit* edit_;
};

// One row of the EXIF page from one line of the EXIF reader: entry, tag and value. The tag is the
// text before the first bar, the entry the text between the first and second bar, the value the
// text after the last bar; a part that the line lacks shows "-". A heading line gives a row with
// its entry alone.
struct ExifListRow
{
    QString entry;
    QString tag;
    QString value;
};
ExifListRow exifListRow(const std::string& line);
// The rows of an EXIF list that were edited, by tag and IFD, for writing.
std::vector<exif::ExifEdit> exifEdits(const QTreeWidget* list);

// The EXIF rows as an export text: "ASCII" is a FILE line and then entry, tag and value per row;
// "CSV" quotes every field (a quote inside doubled) and leaves out rows without a value.
enum class ExifTextExport
{
    Ascii,
    Csv
};
std::string exifExportText(
    const std::filesystem::path& file, const std::vector<ExifListRow>& rows, ExifTextExport form);

} // namespace zel::browser
