// The viewer's command numbers and what each one does, in groups.
#include "viewer/ViewerWindow.h"
#include "widgets/ErrorText.h"

#include "base/SafeFile.h"
#include "desktop/Wallpaper.h"
#include "viewer/Commands.h"
#include "viewer/Picture.h"
#include "viewer/canvas/Canvas.h"
#include "viewer/dialogs/CanvasDialog.h"
#include "viewer/dialogs/ColourDialogs.h"
#include "viewer/dialogs/CompositeDialogs.h"
#include "viewer/dialogs/GeometryDialogs.h"
#include "viewer/dialogs/HistogramDialog.h"
#include "viewer/dialogs/MorphDialog.h"
#include "viewer/dialogs/PhoneResizeDialog.h"
#include "viewer/dialogs/RedEyeDialog.h"
#include "viewer/fullscreen/FullScreenView.h"
#include "viewer/hex/HexView.h"
#include "viewer/magnifier/Magnifier.h"
#include "viewer/operations/Operations.h"
#include "viewer/operations/Textures.h"
#include "viewer/palette/PaletteDialog.h"
#include "viewer/print/PrintOptionsDialog.h"
#include "viewer/save/Save.h"
#include "viewer/tools/ColourPickTool.h"
#include "viewer/tools/GuideTextTool.h"
#include "viewer/tools/StampTool.h"
#include "widgets/About.h"
#include "widgets/Help.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

namespace zel::viewer {

void ViewerWindow::buildHandlers()
{
    // The order matters where numbers collide: assigning to handlers_[n] replaces what was there,
    // so a later group wins. The texture loop in addEditHandlers walks 674 to 782, a range that
    // also holds 683, 690 and 703. Running it first lets the tool and display groups have the last
    // word on those numbers.
    addEditHandlers();
    addFileHandlers();
    addDisplayHandlers();
    addToolHandlers();
    addColourHandlers();
}

// Saving, printing, sending, the wallpaper, help and the clipboard.
void ViewerWindow::addFileHandlers()
{
    handlers_[473] = [this] { save(); };
    handlers_[475] = [this] { saveAs(); };
    handlers_[670] = [this] { saveAll(); };
    handlers_[661] = [this] { saveAsText(); };
    handlers_[286] = [this] { close(); };
    handlers_[579] = [this] {
        PrintOptionsDialog dialog(settings_.print, this);
        dialog.exec();
    };
    handlers_[459] = [this] { print(); };
    // A service the window was not given is an empty function. Its command is then not registered
    // here, so the handlers below call their service without testing it again.
    if (services_.mail)
        handlers_[282] = [this] { mail(); };
    if (services_.sendByFtp)
        handlers_[483] = [this] { sendByFtp(); };
    if (services_.openSettings)
        handlers_[108] = [this] { openSettings(); };
    if (services_.showProperties)
        handlers_[283] = [this] {
            // A document without a file has no path to show, so the command does nothing.
            if (document_->hasFile())
                services_.showProperties(QString::fromStdString(document_->path().string()), this);
        };
    // Each handler copies its own number, and that number tells openFilters which filter was asked
    // for.
    if (services_.openFilters)
        for (const int number : {805, 806, 808, 786})
            handlers_[number] = [this, number] { services_.openFilters(number, *this, this); };
    if (services_.buildSelfShowing)
        handlers_[522] = [this] { makeSelfShowing(); };
    handlers_[113] = [this] { widgets::showHelp(this, widgets::help::viewer); };
    for (const int number : {478, 479, 480})
        handlers_[number] = [this] { widgets::showHelp(this, widgets::help::effects); };
    handlers_[105] = [this] { widgets::AboutDialog(this).exec(); };
    handlers_[588] = [this] { copyToClipboard(); };
    handlers_[589] = [this] { copyToClipboard(); };
    // The folder is worked out on each call. The lambda captures nothing, so the handlers below
    // can keep copies of it after this method returns. Setting and restoring must use the same
    // folder, which is why they share it.
    const auto wallpaperFolder = [] {
        return std::filesystem::path(
                   QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString())
            / "wallpaper";
    };
    const std::pair<int, desktop::WallpaperStyle> wallpapers[] = {
        {526, desktop::WallpaperStyle::Tile},
        {527, desktop::WallpaperStyle::Centre},
        {591, desktop::WallpaperStyle::Stretch},
    };
    for (const auto& [number, style] : wallpapers)
        handlers_[number] = [this, wallpaperFolder, style] {
            // The error_code overload keeps a failed creation from throwing out of the handler.
            // The steps after it run either way.
            std::error_code failed;
            std::filesystem::create_directories(wallpaperFolder(), failed);
            desktop::Wallpaper wallpaper(wallpaperFolder());
            const auto file = wallpaper.nextPictureFile(".png");
            // The picture must be on disk before the desktop is pointed at it. done carries the
            // first failure: if the write fails, set is skipped and the write's error is the one
            // reported.
            Status done = writePicture(document_->current(), file, "PNG");
            if (done)
                done = wallpaper.set(file, style);
            if (!done)
                error(widgets::failureText(tr("无法设置墙纸。"), done.error()));
        };
    handlers_[592] = [this, wallpaperFolder] {
        const Status done = desktop::Wallpaper(wallpaperFolder()).restorePrevious();
        if (!done)
            error(widgets::failureText(tr("无法恢复原来的墙纸。"), done.error()));
    };
}

// Undo and redo, the views, zoom, frames, the palette and the information windows.
void ViewerWindow::addDisplayHandlers()
{
    // The window is told of an edit only when restoreFirst reports that it did something.
    handlers_[703] = [this] {
        if (document_->history().restoreFirst())
            pictureEdited();
    };
    // A running tool is ended before the step back, so that it is not left working over a picture
    // that is about to be replaced.
    handlers_[420] = [this] {
        canvas_->endTool();
        stepHistory(-1);
    };
    handlers_[669] = [this] { stepHistory(+1); };
    handlers_[290] = [this] {
        if (document_->hasFile())
            showHexView(QString::fromStdString(document_->path().string()), this);
    };
    handlers_[431] = [this] { showPictureFullScreen(document_->current(), this); };
    handlers_[485] = [this] {
        canvas_->setFitted(!canvas_->fitted());
        refresh();
    };
    // This copies the handler stored just above, so it has to stay after the assignment to 485.
    // Both numbers then toggle the same fitted state.
    handlers_[309] = handlers_[485];
    handlers_[836] = [this] {
        options_.grid = !options_.grid;
        // A width of zero or less would give the canvas no usable spacing, so 15 takes its place,
        // the same default viewerOptionsFrom uses.
        if (options_.gridWidth <= 0)
            options_.gridWidth = 15;
        canvas_->setGrid(options_.grid, options_.gridWidth);
        storeViewerOptions(options_, settings_);
        refresh();
    };
    // The two steps undo each other: from a scale of 1, zooming in gives 1.5, and zooming out
    // gives 1.5 * 2 / 3 = 1 again. setZoom also leaves fitted mode.
    handlers_[621] = [this] { setZoom(canvas_->scale() * 1.5); };
    handlers_[622] = [this] { setZoom(canvas_->scale() * 2 / 3); };
    handlers_[623] = [this] { setZoom(1); };
    // Frames count from 0 and wrap at the end: with 5 frames, frame 4 leads to (4 + 1) % 5 = 0.
    // With a single frame the result is the current frame, and changeFrame returns at once.
    handlers_[609] = [this] { changeFrame((document_->frame() + 1) % document_->frameCount()); };
    handlers_[610] = [this] {
        // count is added before the 1 is taken away because % keeps the sign of a negative number
        // in C++. At frame 0 of 5 this gives (0 + 5 - 1) % 5 = 4, where (0 - 1) % 5 would give -1.
        const int count = document_->frameCount();
        changeFrame((document_->frame() + count - 1) % count);
    };
    handlers_[804] = [this] { chooseFrame(); };
    handlers_[452] = [this] { showColourCount(); };
    // Three commands share this dialog. 581 just opens it, while 583 and 471 also press one of its
    // buttons for the user. A picture without a palette stops here with a message.
    const auto showPalette = [this](int button) {
        const auto colours = paletteOf(document_->current());
        if (!colours) {
            error(tr("该图像没有调色板。"));
            return;
        }
        PaletteDialog dialog(*colours, QString::fromStdString(settings_.main.pathSaveImages), this);
        // exec() blocks, so the click has to be posted before it. The queued call waits for the
        // dialog's own event loop and runs once the dialog is up. The button is found by its
        // label, so this text must stay equal to the one the dialog uses, or nothing is clicked.
        if (button == 583)
            QMetaObject::invokeMethod(
                &dialog,
                [&dialog] {
                    for (QPushButton* load : dialog.findChildren<QPushButton*>())
                        if (load->text() == tr("载入..."))
                            load->click();
                },
                Qt::QueuedConnection);
        // This works as for 583, with the save button.
        if (button == 471)
            QMetaObject::invokeMethod(
                &dialog,
                [&dialog] {
                    for (QPushButton* save : dialog.findChildren<QPushButton*>())
                        if (save->text() == tr("保存..."))
                            save->click();
                },
                Qt::QueuedConnection);
        // An accepted dialog in which no colour was changed adds no undo step. The old and the new
        // colours are both passed, so that recoloured can match one to the other.
        if (dialog.exec() == QDialog::Accepted && dialog.changed())
            pushEdit(recoloured(document_->current(), *colours, dialog.colours()));
    };
    for (const int button : {581, 583, 471})
        handlers_[button] = [showPalette, button] { showPalette(button); };
    handlers_[484] = [this] { showMagnifier(this, settings_.zoom); };
    handlers_[582] = [this] {
        HistogramDialog dialog(document_->current(), this);
        dialog.exec();
    };
}

// The selection, cropping, drawing and text tools.
void ViewerWindow::addToolHandlers()
{
    // The command is a toggle: with a selection active it runs 595, which clears it, and otherwise
    // it starts a rectangular one. The 0 means that no crop is to follow.
    handlers_[596] = [this] {
        if (document_->selection().active()) {
            command(595);
            return;
        }
        startSelection(SelectionShape::Rectangle, 0);
    };
    handlers_[683] = [this] { startSelection(SelectionShape::Ellipse, 0); };
    handlers_[693] = [this] { startSelection(SelectionShape::Freehand, 0); };
    handlers_[696] = [this] { startSelection(SelectionShape::RoundedRectangle, 0); };
    handlers_[702] = [this] { startSelection(SelectionShape::Polygon, 0); };
    // Clearing the selection changes only the document, so the canvas needs its own request to
    // repaint.
    handlers_[595] = [this] {
        document_->clearSelection();
        canvas_->viewport()->update();
        refresh();
    };
    // One handler does for all five numbers because cropToSelection takes the shape from the
    // document's selection, not from the command.
    for (const int crop : {619, 691, 694, 699, 701})
        handlers_[crop] = [this] { cropToSelection(); };
    // These start the same tools as the plain selections, but leave the number of a crop command
    // in pendingCrop_. Each number given here must be one of the five registered above.
    handlers_[630] = [this] { startSelection(SelectionShape::Rectangle, 619); };
    handlers_[690] = [this] { startSelection(SelectionShape::Ellipse, 691); };
    handlers_[695] = [this] { startSelection(SelectionShape::Freehand, 694); };
    handlers_[698] = [this] { startSelection(SelectionShape::RoundedRectangle, 699); };
    handlers_[700] = [this] { startSelection(SelectionShape::Polygon, 701); };
    handlers_[624] = [this] { chopSelection(); };
    handlers_[604] = [this] { startDrawing(DrawingKind::Pencil); };
    handlers_[597] = [this] { startDrawing(DrawingKind::TransparentPencil); };
    handlers_[607] = [this] { startDrawing(DrawingKind::StraightLines); };
    handlers_[608] = [this] { startDrawing(DrawingKind::LineFan); };
    handlers_[590] = [this] {
        TextEffectsDialog dialog(settings_.txtEffects, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        information(tr("请用您的鼠标在图像上画两条线。\n完成第二条线后文本将会出现在这两条引导线之"
                       "间 (支持中文)。"));
        // The tool gets the text by value of the call, while the dialog still exists; the canvas
        // takes over the tool through the unique_ptr.
        canvas_->startTool(
            std::make_unique<GuideTextTool>(canvas_->toolHost(), dialog.guideText()));
    };
    handlers_[605] = [this] {
        PointerDialog dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            canvas_->startTool(std::make_unique<StampTool>(canvas_->toolHost(), dialog.chosen()));
    };
    handlers_[599] = [this] {
        if (QMessageBox::information(this, QStringLiteral("Zelmorand"),
                tr("请在您要插入文本的地方单击。"), QMessageBox::Ok | QMessageBox::Cancel)
            != QMessageBox::Ok)
            return;
        // The colour picking tool serves here only to learn where the user clicks. The null
        // callback means nothing is reported while the pointer moves, and the picked colour is
        // ignored.
        canvas_->startTool(std::make_unique<ColourPickTool>(
            canvas_->toolHost(), nullptr,
            [this](QPoint point, QColor) {
                AddTextDialog dialog(options_.text, this);
                if (dialog.exec() != QDialog::Accepted)
                    return;
                // The options are saved once the dialog is accepted, so the next text starts from
                // the same font and colours. Cancelling returns before this and leaves both
                // settings and picture alone.
                storeViewerOptions(options_, settings_);
                pushEdit(withText(document_->current(), options_.text, point));
            },
            ColourPickTool::OnEscape::PickUnderPointer));
    };
}

// The effects, the operations and the edit and compositing dialogs.
void ViewerWindow::addEditHandlers()
{
    if (services_.openEffects)
        for (const auto& [number, code] : effectCommands())
            handlers_[number] = [this, code] {
                // The effects window opens for a picture without a file too; it is then given an
                // empty path.
                const QString file = document_->hasFile()
                    ? QString::fromStdString(document_->path().string())
                    : QString();
                services_.openEffects(*this, file, code, this);
            };
    if (services_.openWebEffects)
        handlers_[529] = [this] {
            const QString file = document_->hasFile()
                ? QString::fromStdString(document_->path().string())
                : QString();
            services_.openWebEffects(current(), file, this);
        };
    // Only the number is kept. runOperation looks the operation up again when the command runs.
    for (const Operation& operation : operations())
        handlers_[operation.command] = [this, number = operation.command] { runOperation(number); };
    // The window is passed twice: by reference as what the dialog works on, and by pointer as its
    // parent widget. The other edit dialogs follow the same pattern.
    handlers_[270] = [this] {
        ResizeDialog dialog(*this, this);
        openEditDialog(dialog);
    };
    handlers_[660] = [this] {
        PresetResizeDialog dialog(*this, this);
        openEditDialog(dialog);
    };
    handlers_[837] = [this] {
        const auto file = telephonesFile(settings_.main.installPath);
        // The file is read each time the command runs, so changes to it show up without a restart.
        auto text = readFile(file, 1 << 20);
        if (!text) {
            error(tr("无法打开 telephones.ini 参数文件!"));
            return;
        }
        PhoneResizeDialog dialog(*this, parseTelephones(asText(asBytes(*text))), this);
        openEditDialog(dialog);
    };
    handlers_[650] = [this] {
        CanvasDialog dialog(this);
        dialog.exec();
    };
    handlers_[544] = [this] {
        MorphDialog dialog(
            document_->current(), QString::fromStdString(targetFolder().string()), this);
        dialog.exec();
    };
    handlers_[655] = [this] {
        DensityDialog dialog(*this, this);
        openEditDialog(dialog);
    };
    handlers_[455] = [this] {
        TurnDialog dialog(TurnDialog::Kind::Rotate, *this, this);
        openEditDialog(dialog);
    };
    handlers_[520] = [this] {
        TurnDialog dialog(TurnDialog::Kind::Shear, *this, this);
        openEditDialog(dialog);
    };
    handlers_[267] = [this] {
        // The clipboard may hold no picture, in which case the image is null and nothing opens.
        // Other pictures are converted to RGBA8888, so the dialog has a single pixel layout to
        // deal with.
        const QImage pasted = QApplication::clipboard()->image();
        if (pasted.isNull())
            return;
        PasteDialog dialog(*this, pasted.convertToFormat(QImage::Format_RGBA8888), this);
        openEditDialog(dialog);
    };
    handlers_[648] = [this] {
        MaskDialog dialog(*this, settings_, this);
        openEditDialog(dialog);
    };
    handlers_[598] = [this] {
        SignatureDialog dialog(settings_.filters, settings_.main.pathLaunchImages, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Qt stacks override cursors, so each set needs exactly one restore. The restore comes
        // before the result is tested, so that it happens on failure too and the error box does
        // not appear under a wait cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto result = withSignature(document_->current(), settings_.filters);
        QApplication::restoreOverrideCursor();
        if (!result) {
            error(widgets::failureText(tr("无法添加签名。"), result.error()));
            return;
        }
        pushEdit(std::move(*result));
    };
    handlers_[668] = [this] { pushEdit(inSlideFrame(document_->current())); };
    // Not every number in this range is a texture, and those that findTextureCommand does not know
    // are skipped.
    for (int number = 674; number <= 782; ++number) {
        const TextureCommand* texture = findTextureCommand(number);
        if (!texture)
            continue;
        // The handler keeps a pointer to the row, not a copy, so the row has to outlive the
        // window's handlers.
        handlers_[number] = [this, texture] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            auto result = withTexture(document_->current(), *texture, settings_.main.installPath);
            QApplication::restoreOverrideCursor();
            if (!result) {
                error(widgets::failureText(tr("无法添加纹理。"), result.error()));
                return;
            }
            pushEdit(std::move(*result));
        };
    }
    handlers_[672] = [this] {
        // The dialog works on the bounds of the selection, so there must be one before it opens.
        if (!document_->selection().active()) {
            information(tr("请先选择区域。"));
            return;
        }
        RedEyeDialog dialog(*this, document_->selection().bounds, this);
        openEditDialog(dialog);
    };
}

// Picking, replacing and making transparent a colour; the drawing colour.
void ViewerWindow::addColourHandlers()
{
    handlers_[468] = [this] {
        pickColour(false, [this](QPoint, QColor colour) {
            ColourPickerDialog dialog(colour, this);
            // Unless the user accepts and asks to keep the colour, an invalid QColor is stored.
            // This also drops a colour kept earlier, and 543 tests for it with isValid().
            const bool kept = dialog.exec() == QDialog::Accepted && dialog.keep();
            pickedColour_ = kept ? colour : QColor();
        });
    };
    handlers_[543] = [this] {
        // A colour kept by 468 is used directly and is not cleared here, so repeated replacements
        // start from it. Without one, the user picks a colour first.
        if (pickedColour_.isValid()) {
            replaceColour(pickedColour_);
            return;
        }
        pickColour(false, [this](QPoint, QColor colour) { replaceColour(colour); });
    };
    handlers_[664] = [this] {
        // The point is handed on and not the colour, since transparentFrom starts from a place in
        // the picture.
        pickColour(true, [this](QPoint point, QColor) {
            auto result = transparentFrom(document_->current(), point);
            if (!result) {
                error(widgets::failureText(tr("无法使此颜色透明。"), result.error()));
                return;
            }
            // setChecked does not emit triggered, so ticking the menu item does not run 665. The
            // canvas therefore has to be told separately.
            if (QAction* view = action(665))
                view->setChecked(true);
            canvas_->setTransparencyShown(true);
            pushEdit(std::move(*result));
        });
    };
    handlers_[312] = [this] {
        const QColor colour = transparentColour(document_->current());
        if (!colour.isValid()) {
            information(tr("该图像没有透明色。"));
            return;
        }
        ColourInfoDialog dialog(colour, this);
        dialog.exec();
    };
    handlers_[666] = [this] {
        // Made opaque in place: no undo step.
        document_->history().replaceCurrent(withoutTransparency(document_->current()));
        // pushEdit is not used here, so the window must be told itself that the picture changed.
        pictureEdited();
    };
    handlers_[688] = [this] {
        const QColor colour = QColorDialog::getColor(options_.drawing.colour, this);
        // Cancelling the colour dialog returns an invalid colour, and the old drawing colour then
        // stays.
        if (colour.isValid())
            options_.drawing.colour = colour;
        storeViewerOptions(options_, settings_);
    };
    handlers_[665] = [this] {
        // Qt flips a checkable item before it emits triggered, so the state read here is already
        // the new one. If there is no such item, transparency is not shown.
        QAction* view = action(665);
        canvas_->setTransparencyShown(view && view->isChecked());
    };
}

} // namespace zel::viewer
