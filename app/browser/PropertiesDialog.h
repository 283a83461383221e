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
};

} // namespace zel::browser
