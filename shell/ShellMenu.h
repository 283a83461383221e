// The context menu of pictures: the selected files, a thumbnail of the first and the eleven
// commands. The file managers start this program with the selection; it shows the menu at the
// pointer and carries out the command chosen.
#pragma once

#include "core/settings/SettingsStore.h"
#include "shell/magick/ShellMagick.h"

#include <QObject>
#include <QPixmap>
#include <QString>

#include <filesystem>
#include <memory>
#include <vector>

class QMenu;

namespace zel::shell {

enum class ShellCommand
{
    Convert,
    Open,
    TileWallpaper,
    CentreWallpaper,
    RestoreWallpaper,
    HexView,
    FullScreen,
    Settings,
    Print,
    About,
    Help,
};

class ShellContextMenu : public QObject
{
    Q_OBJECT
public:
    ShellContextMenu(core::SettingsStore store, core::Settings settings,
        std::vector<std::filesystem::path> files);
    ~ShellContextMenu() override;

    // False when a selected file is not a picture the menu is for: then no menu is shown.
    bool accepted() const { return accepted_; }
    // The menu as the Shell settings place the thumbnail; its actions carry out the commands.
    std::unique_ptr<QMenu> buildMenu();
    // The submenu's title: "name.ext (WxH)" of the first file.
    QString title() const;

    // Carries out a command; true when it left a window open.
    bool run(ShellCommand command);

private:
    bool convert();
    void openInProgram();
    void setWallpaper(bool tile);
    void restoreWallpaper();
    bool fullScreen();
    void editSettings();
    void print();
    // The command that failed and why, under the error icon.
    void failed(const QString& what, const QString& reason);
    void failed(const QString& what, const Error& reason);

    core::SettingsStore store_;
    core::Settings settings_;
    std::vector<std::filesystem::path> files_;
    bool accepted_ = false;
    QPixmap thumbnail_;
    int width_ = 0; // of the first picture
    int height_ = 0;
    Enhancements enhancements_;
};

// The folder of the wallpaper pictures, shared with the main program.
std::filesystem::path wallpaperFolder();

} // namespace zel::shell
