// The slide-show editor: the list of pictures (kept in name order), how long each stays or
// whether a click moves on, the player's title bar, and one entry and one exit transition. The
// show can be tried at once, saved as a ".dia" file and opened again.
#pragma once

#include "publish/slideshow/SlideShowFile.h"

#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace zel::publish {

struct EditorFolders
{
    std::filesystem::path launchImages; // where the open dialogs start
    std::filesystem::path imageTarget; // where the save dialog starts
};

class SlideShowEditor : public QDialog
{
    Q_OBJECT

public:
    SlideShowEditor(
        const std::vector<std::filesystem::path>& pictures, EditorFolders folders, QWidget* parent);

    // Replaces the pictures and the choices with those of a ".dia" file.
    void loadFile(const std::filesystem::path& path);
    // Adds pictures in name order, duplicates kept.
    void addPictures(const QStringList& paths);
    void addPictures(const std::vector<std::string>& files);
    // The show as the controls hold it, as it is saved and played.
    SlideShow currentShow() const;
    // The list's rows as shown, and the files they stand for, in the bytes of their names.
    QStringList pictures() const;
    std::vector<std::string> pictureFiles() const;

private:
    EditorFolders folders_;
    QListWidget* list_;
    QRadioButton* timed_;
    QRadioButton* onClick_;
    QLineEdit* seconds_;
    QCheckBox* noTitle_;
    QComboBox* entry_;
    QComboBox* exit_;

    bool refuseEmpty();
    void removeSelected();
    void chooseFiles();
    void openFile();
    void saveFile();
    void test();
};

} // namespace zel::publish
