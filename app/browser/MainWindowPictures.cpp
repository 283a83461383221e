// The main window's picture commands: the chosen picture over the whole screen, on the clipboard,
// and as the desktop's wallpaper.

#include "browser/MainWindow.h"

#include "browser/WindowText.h"
#include "convert/Loader.h"
#include "desktop/Wallpaper.h"
#include "viewer/fullscreen/FullScreenView.h"
#include "widgets/ErrorText.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QStandardPaths>

namespace zel::browser {

void MainWindow::connectPictureCommands()
{
    commands_->handle(432, [this] { copyPictureToClipboard(); });
    commands_->handle(526, [this] { setWallpaper(desktop::WallpaperStyle::Tile); });
    commands_->handle(527, [this] { setWallpaper(desktop::WallpaperStyle::Centre); });
    commands_->handle(591, [this] { setWallpaper(desktop::WallpaperStyle::Stretch); });
    commands_->handle(592, [this] {
        if (auto restored = wallpaper().restorePrevious(); !restored)
            QMessageBox::critical(
                this, caption, widgets::failureText(tr("无法恢复原来的墙纸。"), restored.error()));
    });
    commands_->handle(431, [this] { showChosenFullScreen(); });
}

desktop::Wallpaper MainWindow::wallpaper() const
{
    return desktop::Wallpaper(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
}

void MainWindow::setWallpaper(desktop::WallpaperStyle style)
{
    const auto paths = category_ == Category::Resources ? selectedResources() : selectedListFiles();
    if (paths.empty())
        return;
    desktop::Wallpaper desktopWallpaper = wallpaper();
    const auto file = desktopWallpaper.nextPictureFile(".png");
    auto picture = convert::loadPicture(paths.front());
    Status written = picture ? Status(ok()) : Status(fail(picture.message()));
    if (picture) {
        magick::WriteOptions options;
        options.coder = "PNG";
        options.allFrames = false;
        written = picture->image.writeFile(file, options);
    }
    if (written)
        written = desktopWallpaper.set(file, style);
    if (!written)
        QMessageBox::critical(
            this, caption, widgets::failureText(tr("无法设置墙纸。"), written.error()));
}

// The first chosen file of the list as a picture; a null picture when none is chosen or it
// cannot be read.
QImage MainWindow::chosenPicture() const
{
    const auto paths = selectedListFiles();
    if (paths.empty())
        return {};
    auto picture = convert::loadRaster(paths.front());
    return picture ? toQImage(*picture) : QImage();
}

// The first chosen file over the whole screen until a key is pressed; nothing in the resources
// category, or when the picture cannot be read.
void MainWindow::showChosenFullScreen()
{
    if (category_ == Category::Resources)
        return;
    if (const QImage image = chosenPicture(); !image.isNull())
        viewer::showPictureFullScreen(image, this);
}

void MainWindow::copyPictureToClipboard()
{
    if (const QImage image = chosenPicture(); !image.isNull())
        QApplication::clipboard()->setImage(image);
}

} // namespace zel::browser
