// The properties of one file: its file-system facts, its picture's facts, its description, and
// the catalogues page, where a tick puts the file into a catalogue and clearing it takes it out.
#pragma once

#include <QDialog>

#include <filesystem>

class QTreeWidget;

namespace zel::browser {

class PropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    PropertiesDialog(std::filesystem::path file, QWidget* parent = nullptr);
    QTreeWidget* catalogues() const { return catalogues_; }
    // Writes the ticks into the catalogues; an empty text, or what went wrong.
    QString store();

private:
    std::filesystem::path file_;
    QTreeWidget* catalogues_;
    QWidget* filePage();
    QWidget* imagePage(); // null when the file is not a picture
    QWidget* descriptionPage();
    QWidget* exifPage();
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

} // namespace zel::browser
