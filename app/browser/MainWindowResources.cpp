// The resources category of the main window: the pictures taken out of the chosen program file,
// shown as tiles, and the paths of those chosen.

#include "browser/MainWindow.h"

#include "browser/ResourceExtraction.h"
#include "browser/WindowText.h"
#include "widgets/ErrorText.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>

namespace zel::browser {

void MainWindow::showResources()
{
    resourceView_->clear();
    selection_->clear();
    const QListWidgetItem* chosen = resourceFiles_->currentItem();
    if (chosen == nullptr || resourceKind_->currentIndex() < 0)
        return;
    const std::filesystem::path source = toPath(chosen->data(Qt::UserRole).toString());
    std::filesystem::path base = services_.workFolder;
    if (base.empty()) {
        if (!resourceWork_) {
            auto made = WorkFolder::create({}, "zel-resources");
            if (!made) {
                QMessageBox::critical(this, caption, widgets::reasonText(made.error()));
                return;
            }
            resourceWork_.emplace(std::move(*made));
        }
        base = resourceWork_->path();
    }
    // Each extraction writes into a folder of its own, so no row ever names another's file.
    const std::filesystem::path folder = base / "resources" / std::to_string(++resourceRun_);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto extraction = error
        ? Result<ResourceExtraction>(fail(error.message()))
        : extractResourcePictures(source, ResourceKind(resourceKind_->currentIndex()), folder);
    if (!extraction) {
        QApplication::restoreOverrideCursor();
        QMessageBox::critical(this, caption, widgets::reasonText(extraction.error()));
        return;
    }
    TileStyle style = tileStyle_;
    style.top = Qt::white;
    style.bottom = Qt::gray;
    const QImage empty = emptyTile(style);
    for (const ResourcePicture& picture : extraction->pictures) {
        const auto thumbnail = readThumbnail(picture.file, style.size);
        if (!thumbnail)
            continue; // a picture that cannot be read gets no row
        auto* row = new QListWidgetItem(
            QIcon(QPixmap::fromImage(composeTile(empty, thumbnail->picture))), picture.text);
        row->setData(Qt::UserRole, toQString(picture.file));
        row->setToolTip(toQString(picture.file));
        resourceView_->addItem(row);
    }
    statusParts_[1]->setText(extraction->status);
    QApplication::restoreOverrideCursor();
    if (!extraction->notice.isEmpty())
        QMessageBox::information(QApplication::activeWindow(), caption, extraction->notice);
}

std::vector<std::filesystem::path> MainWindow::selectedResources() const
{
    std::vector<std::filesystem::path> paths;
    for (int row = 0; row < resourceView_->count(); ++row)
        if (resourceView_->item(row)->isSelected())
            paths.push_back(toPath(resourceView_->item(row)->data(Qt::UserRole).toString()));
    return paths;
}

void MainWindow::addSelectedResources()
{
    const auto paths = selectedResources();
    for (auto at = paths.rbegin(); at != paths.rend(); ++at)
        if (!addToSelection(*at))
            return;
}

} // namespace zel::browser
