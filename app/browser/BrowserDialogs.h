// The small dialogs of the file browser: a file's description, the search through descriptions
// and contents, a new folder, the legend of the thumbnail icons, the formats shown as thumbnails
// and the notice of the folder that a walk reads.
#pragma once

#include "core/formats/Catalogue.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace zel::browser {

class DescriptionDialog : public QDialog
{
    Q_OBJECT

public:
    DescriptionDialog(std::filesystem::path file, QWidget* parent = nullptr);

private:
    std::filesystem::path file_;
    QPlainTextEdit* text_;
    void store(const QString& text);
};

class SearchDialog : public QDialog
{
    Q_OBJECT

public:
    // `select` offers a found file to the selection; false stops the offering.
    SearchDialog(const std::filesystem::path& folder,
        std::function<bool(const std::filesystem::path&)> select, QWidget* parent = nullptr);
    std::vector<std::filesystem::path> results() const;
    void search();

private:
    std::function<bool(const std::filesystem::path&)> select_;
    QLineEdit* text_;
    QCheckBox* caseSensitive_;
    QCheckBox* descriptions_;
    QCheckBox* contents_;
    QLineEdit* folder_;
    QCheckBox* recursive_;
    QListWidget* found_;
    QLabel* current_;
    bool searching_ = false;
    bool stop_ = false;
    void offerResults();
};

// The legend of the icons that the thumbnail view shows in place of a picture.
class IconLegendDialog : public QDialog
{
    Q_OBJECT

public:
    explicit IconLegendDialog(QWidget* parent = nullptr);
};

// The formats whose files are shown as thumbnails, shown when a picture of another format is
// opened from the file list.
class ShownFormatsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ShownFormatsDialog(const core::ThumbnailSwitches& switches, QWidget* parent = nullptr);
    QListWidget* formats() const { return formats_; }

private:
    QListWidget* formats_;
};

// The notice that stands while a folder and its subfolders are added to the selection: it names
// the folder being read, takes the keys meanwhile, and Escape asks the walk to stop.
class FolderNotice : public QDialog
{
    Q_OBJECT

public:
    explicit FolderNotice(QWidget* parent = nullptr);
    // Shows the folder and lets the notice paint and take its keys; false once Escape was pressed.
    bool reading(const QString& folder);

private:
    QLabel* folder_;
    bool stopped_ = false;
    void keyPressEvent(QKeyEvent* event) override;
};

// Asks for the name of a new folder inside `parent` and makes it; gives the new folder or nothing.
std::filesystem::path askNewFolder(const std::filesystem::path& parent, QWidget* owner);

} // namespace zel::browser
