// The viewer's commands on the shown picture: operations, selections and crops, drawing, frames,
// zoom, the clipboard and picking colours.
#include "viewer/ViewerWindow.h"
#include "widgets/ErrorText.h"

#include "magick/Operations.h"
#include "viewer/Picture.h"
#include "viewer/canvas/Canvas.h"
#include "viewer/dialogs/ColourDialogs.h"
#include "viewer/dialogs/FrameChooserDialog.h"
#include "viewer/operations/Operations.h"
#include "viewer/tools/ColourPickTool.h"
#include "viewer/tools/DrawingTool.h"
#include "viewer/tools/SelectionTool.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>

namespace zel::viewer {

void ViewerWindow::runOperation(int number)
{
    const Operation* operation = findOperation(number);
    if (!operation)
        return;
    // QImage shares its pixels until one side writes, so this copy is cheap and stays as it is
    // while the operation runs.
    const QImage picture = document_->current();
    // Starts as a failure only because Result needs a value; the lambda overwrites it. When
    // inBackground returns false the result is not looked at and the picture stays unchanged.
    Result<QImage> result = fail("");
    if (!inBackground([&] { result = operation->apply(picture); }))
        return;
    if (!result) {
        error(widgets::failureText(tr("无法完成此操作。"), result.error()));
        return;
    }
    pushEdit(std::move(*result));
}

void ViewerWindow::startSelection(SelectionShape shape, int cropCommand)
{
    // The pending crop is cleared before the new tool starts and set only afterwards. Anything
    // startTool sets off, such as the end of a former tool, thus finds 0 and not the new crop.
    pendingCrop_ = 0;
    canvas_->startTool(std::make_unique<SelectionTool>(canvas_->toolHost(), shape));
    pendingCrop_ = cropCommand;
}

void ViewerWindow::cropToSelection()
{
    if (!document_->selection().active()) {
        information(tr("请选择要修剪的区域。"));
        return;
    }
    auto result = cropped(document_->current(), document_->selection());
    // Cleared after the crop has read it and before the result is tested, so the selection goes
    // even when the crop fails.
    document_->clearSelection();
    if (!result) {
        error(widgets::failureText(tr("无法修剪所选区域。"), result.error()));
        return;
    }
    pushEdit(std::move(*result));
}

void ViewerWindow::chopSelection()
{
    if (!document_->selection().active()) {
        information(tr("请选择要砍掉的区域。"));
        return;
    }
    // Only the bounds count here, so a selection of any shape is chopped as its enclosing
    // rectangle.
    auto result = chopped(document_->current(), document_->selection().bounds);
    document_->clearSelection();
    if (!result) {
        error(widgets::failureText(tr("无法砍掉所选区域。"), result.error()));
        return;
    }
    pushEdit(std::move(*result));
}

void ViewerWindow::startDrawing(DrawingKind kind)
{
    PencilDialog settings(options_.drawing, kind == DrawingKind::TransparentPencil, this);
    if (settings.exec() != QDialog::Accepted)
        return;
    storeViewerOptions(options_, settings_);
    // The transparent pencil draws transparency, so its display is switched on first. Ticking the
    // menu item does not run its command, hence the separate call to the canvas.
    if (kind == DrawingKind::TransparentPencil) {
        if (QAction* view = action(665))
            view->setChecked(true);
        canvas_->setTransparencyShown(true);
    }
    canvas_->startTool(std::make_unique<DrawingTool>(canvas_->toolHost(), kind, options_.drawing));
}

// Loads the frame from the file again. frame counts from 0. On failure the document still shows
// the old frame, since showFrame comes only after a successful load.
void ViewerWindow::changeFrame(int frame)
{
    if (!document_->hasFile() || frame == document_->frame())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto loaded = loadPicture(document_->path(), frame, options_.turnUpright);
    QApplication::restoreOverrideCursor();
    if (!loaded) {
        error(widgets::failureText(tr("无法读取第 %1 帧。").arg(frame + 1), loaded.error()));
        return;
    }
    document_->showFrame(frame, std::move(loaded->picture));
    canvas_->setDocument(document_.get());
    refresh();
}

void ViewerWindow::chooseFrame()
{
    FrameChooserDialog dialog(document_->frameCount(), this);
    // The dialog counts from 1 and changeFrame from 0: choosing 3 loads frame 2.
    if (dialog.exec() == QDialog::Accepted)
        changeFrame(dialog.chosen() - 1);
}

void ViewerWindow::setZoom(double scale)
{
    // Fitted mode is left first, so that the scale set next is the one that holds.
    canvas_->setFitted(false);
    canvas_->setScale(scale);
    refresh();
}

void ViewerWindow::copyToClipboard()
{
    QApplication::clipboard()->setImage(document_->current());
}

void ViewerWindow::showColourCount()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto image = toMagick(document_->current());
    // A failed conversion is wrapped as a failed count, so one test below reports both kinds of
    // error.
    auto count = image ? magick::colourCount(*image) : Result<size_t>(fail(image.error()));
    QApplication::restoreOverrideCursor();
    if (!count) {
        error(widgets::failureText(tr("无法计算颜色数。"), count.error()));
        return;
    }
    information(tr("该图像共有 %1 种单一色彩。").arg(qulonglong(*count)));
}

// Starts a tool that reports the place and colour under the pointer in the status bar. With wide
// both go into part 2; otherwise the place goes into part 2 and the colour into part 3. picked
// must not be empty, as it is called without a test.
void ViewerWindow::pickColour(bool wide, std::function<void(QPoint, QColor)> picked)
{
    const auto shown = [this, wide](QPoint point, QColor colour) {
        const QString place = QStringLiteral("X: %1  Y: %2").arg(point.x()).arg(point.y());
        const QString rgb = QStringLiteral("R: %1  G:%2  B:%3")
                                .arg(colour.red())
                                .arg(colour.green())
                                .arg(colour.blue());
        if (wide) {
            status_[2]->setText(place + QStringLiteral("    ") + rgb);
        } else {
            status_[2]->setText(place);
            status_[3]->setText(rgb);
        }
    };
    auto done = [this, picked = std::move(picked)](QPoint point, QColor colour) {
        // The status bar is put back before picked runs, because picked may open a dialog that
        // blocks.
        showFileSize();
        status_[3]->clear();
        picked(point, colour);
    };
    canvas_->startTool(std::make_unique<ColourPickTool>(canvas_->toolHost(), shown, done));
}

void ViewerWindow::replaceColour(QColor colour)
{
    ReplaceColourDialog dialog(*this, colour, document_->selection().bounds, this);
    openEditDialog(dialog);
}

} // namespace zel::viewer
