// The properties of one file: for now its catalogues page, where a tick puts the file into a
// catalogue and clearing it takes the file out.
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
};

} // namespace zel::browser
