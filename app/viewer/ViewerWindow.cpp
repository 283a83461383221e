#include "viewer/ViewerWindow.h"

#include "base/SafeFile.h"
#include "desktop/Printing.h"
#include "desktop/Wallpaper.h"
#include "magick/Operations.h"
#include "resources/Icons.h"
#include "viewer/Commands.h"
#include "viewer/Picture.h"
#include "viewer/canvas/Canvas.h"
#include "viewer/dialogs/CanvasDialog.h"
#include "viewer/dialogs/ColourDialogs.h"
#include "viewer/dialogs/CompositeDialogs.h"
#include "viewer/dialogs/FrameChooserDialog.h"
#include "viewer/dialogs/GeometryDialogs.h"
#include "viewer/dialogs/HistogramDialog.h"
#include "viewer/dialogs/MorphDialog.h"
#include "viewer/dialogs/PhoneResizeDialog.h"
#include "viewer/dialogs/RedEyeDialog.h"
#include "viewer/dialogs/SelfShowingDialog.h"
#include "viewer/fullscreen/FullScreenView.h"
#include "viewer/hex/HexView.h"
#include "viewer/magnifier/Magnifier.h"
#include "viewer/operations/Operations.h"
#include "viewer/operations/Textures.h"
#include "viewer/palette/PaletteDialog.h"
#include "viewer/print/PrintOptionsDialog.h"
#include "viewer/save/Save.h"
#include "viewer/save/SaveAsDialog.h"
#include "viewer/tools/ColourPickTool.h"
#include "viewer/tools/GuideTextTool.h"
#include "viewer/tools/SelectionTool.h"
#include "viewer/tools/StampTool.h"
#include "widgets/About.h"
#include "widgets/Help.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace zel::viewer {

namespace {

// The pictures of the commands, from the program's icon set.
struct CommandIcon
{
    int command;
    const char* icon;
};

const CommandIcon commandIcons[] = {
    {473, "save"},
    {475, "save-as"},
    {459, "print"},
    {579, "options"},
    {108, "settings"},
    {420, "viewer-undo"},
    {669, "viewer-redo"},
    {431, "fullscreen"},
    {485, "viewer-fit"},
    {309, "viewer-actual-size"},
    {836, "viewer-grid"},
    {621, "viewer-zoom-in"},
    {623, "viewer-actual-size"},
    {622, "viewer-zoom-out"},
    {484, "viewer-magnifier"},
    {790, "filters"},
    {803, "viewer-own-filter"},
    {609, "viewer-frame-back"},
    {804, "viewer-frames"},
    {610, "viewer-frame-forward"},
    {581, "viewer-palette"},
    {582, "viewer-histogram"},
    {113, "help"},
    {286, "viewer-close-window"},
    {442, "viewer-contrast-up"},
    {441, "viewer-contrast-down"},
    {564, "viewer-clear"},
    {684, "viewer-colourise-more"},
    {685, "viewer-colourise-less"},
    {686, "viewer-gamma-up"},
    {687, "viewer-gamma-down"},
    {647, "viewer-greyscale"},
    {649, "viewer-sepia"},
    {467, "viewer-half-tone"},
    {665, "viewer-transparency"},
    {468, "viewer-which-colour"},
    {543, "viewer-change-colour"},
    {580, "viewer-monochrome"},
    {596, "viewer-select"},
    {688, "viewer-drawing-colour"},
    {630, "viewer-crop-rectangle"},
    {698, "viewer-crop-rounded"},
    {690, "viewer-crop-ellipse"},
    {700, "viewer-crop-polygon"},
    {695, "viewer-lasso"},
    {604, "viewer-pencil"},
    {597, "viewer-transparent-pencil"},
    {607, "viewer-line"},
    {608, "viewer-line-fan"},
    {599, "viewer-text"},
    {590, "viewer-guide-text"},
    {282, "email"},
    {283, "properties"},
    {290, "hex"},
    {267, "edit-paste"},
    {588, "clipboard"},
    {589, "clipboard"},
    {527, "wallpaper"},
    {526, "wallpaper"},
    {591, "wallpaper"},
    {529, "web"},
    {105, "about"},
};

QIcon commandIcon(int command)
{
    const auto found = std::find_if(std::begin(commandIcons), std::end(commandIcons),
        [command](const CommandIcon& row) { return row.command == command; });
    return found == std::end(commandIcons) ? QIcon() : resources::icon(found->icon);
}

// The name part of a document's file or title, safe as a file name of ours.
std::string nameOf(const Document& document)
{
    const std::filesystem::path named
        = document.hasFile() ? document.path() : std::filesystem::path(document.title()).filename();
    std::string stem = named.stem().string();
    if (stem.empty() || stem == "." || stem == "..")
        stem = "picture";
    return stem;
}

// A copy of the picture for mail or upload, named after it, in the temporary folder, where it
// stays for the mail program to read; an earlier copy is never overwritten.
Result<std::filesystem::path> writeForSending(
    const QImage& picture, const std::string& name, std::filesystem::path folder)
{
    if (folder.empty())
        folder = std::filesystem::temp_directory_path();
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    const std::filesystem::path target = freeName(folder / (name + ".png"));
    if (Status written = writePicture(picture, target, "PNG"); !written)
        return fail(written.error());
    return target;
}

QString fileSizeText(const Document& document)
{
    if (!document.hasFile())
        return {};
    std::error_code failed;
    const auto bytes = std::filesystem::file_size(document.path(), failed);
    return failed ? QString() : QString::fromStdString(kilobytesText(bytes));
}

Result<std::unique_ptr<Document>> readDocument(const QString& name, bool turnUpright)
{
    // Only "CLIPBOARD" and "CLIPBOARD|title" name the clipboard; a file called so is a file.
    const bool clipboard
        = name == QLatin1String("CLIPBOARD") || name.startsWith(QLatin1String("CLIPBOARD|"));
    if (clipboard && !QFileInfo::exists(name)) {
        const QImage pasted = QApplication::clipboard()->image();
        if (pasted.isNull())
            return fail("the clipboard holds no picture");
        const QString title = name.section(QLatin1Char('|'), 1);
        return std::make_unique<Document>(pasted.convertToFormat(QImage::Format_RGBA8888),
            (title.isEmpty() ? name : title).toStdString());
    }
    const std::filesystem::path path = name.toStdString();
    auto loaded = loadPicture(path, 0, turnUpright);
    if (!loaded)
        return fail(loaded.error());
    return std::make_unique<Document>(
        path, std::move(loaded->picture), loaded->frameCount, loaded->format);
}

} // namespace

ViewerWindow::ViewerWindow(
    core::Settings& settings, ViewerOptions& options, QWidget* parent, ViewerServices services)
    : QMainWindow(parent)
    , settings_(settings)
    , options_(options)
    , services_(std::move(services))
    , canvas_(new Canvas(this))
{
    options_ = viewerOptionsFrom(settings_);
    setWindowTitle(tr("Zelmorand 查看窗口"));
    setCentralWidget(canvas_);
    canvas_->setGrid(options_.grid, options_.gridWidth);
    canvas_->setBackground(options_.background);
    buildHandlers();
    buildMenus();
    buildToolbars();
    buildStatusBar();
    connect(canvas_, &Canvas::pointerMoved, this, [this](QPoint point) {
        status_[3]->setText(QStringLiteral("X: %1   Y: %2").arg(point.x()).arg(point.y()));
    });
    connect(canvas_, &Canvas::edited, this, &ViewerWindow::pictureEdited);
    connect(canvas_, &Canvas::selectionChanged, this, [this] {
        if (pendingCrop_ != 0) {
            pendingCrop_ = 0;
            cropToSelection();
        }
        refresh();
    });
    connect(canvas_, &Canvas::toolFinished, this, [this] {
        pendingCrop_ = 0;
        refresh();
    });
    connect(canvas_, &Canvas::contextMenuWanted, this, [this](QPoint where) {
        QMenu menu(this);
        const auto add = [&](QMenu& into, int number, const QString& text) {
            QAction* item = into.addAction(commandIcon(number), text);
            item->setEnabled(hasCommand(number));
            connect(item, &QAction::triggered, this, [this, number] { command(number); });
        };
        add(menu, 282, tr("电子邮件(&E)"));
        add(menu, 483, tr("FTP 传输(&F)"));
        menu.addSeparator();
        QMenu* copy = menu.addMenu(tr("复制到剪贴板(&C)"));
        add(*copy, 588, tr("BMP 格式"));
        add(*copy, 589, tr("DIB 格式"));
        add(menu, 267, tr("Co&ller"));
        menu.addSeparator();
        add(menu, 283, tr("属性(&P)"));
        QMenu* wallpaper = menu.addMenu(tr("用作为墙纸"));
        add(*wallpaper, 527, tr("居中"));
        add(*wallpaper, 526, tr("平铺"));
        add(*wallpaper, 591, tr("适合桌面"));
        add(*wallpaper, 592, tr("预览"));
        menu.addSeparator();
        add(menu, 431, tr("全屏幕(&F)"));
        add(menu, 290, tr("十六进制显示(&H)"));
        menu.exec(where);
    });
}

ViewerWindow::~ViewerWindow() = default;

QAction* ViewerWindow::action(int number) const
{
    const auto found = actions_.find(number);
    return found == actions_.end() ? nullptr : found->second;
}

bool ViewerWindow::command(int number)
{
    const auto found = handlers_.find(number);
    if (found == handlers_.end() || !document_)
        return false;
    // A drawing tool keeps its strokes when another command starts.
    if (canvas_->toolRunning() && number != 420 && number != 669)
        canvas_->endTool();
    found->second();
    return true;
}

void ViewerWindow::buildHandlers()
{
    if (services_.openEffects)
        for (const auto& [number, code] : effectCommands())
            handlers_[number] = [this, code] {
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
    for (const Operation& operation : operations())
        handlers_[operation.command] = [this, number = operation.command] { runOperation(number); };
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
    if (services_.mail)
        handlers_[282] = [this] { mail(); };
    if (services_.sendByFtp)
        handlers_[483] = [this] {
            auto written = writeForSending(
                document_->current(), nameOf(*document_), settings_.main.pathTemp);
            if (!written) {
                error(QString::fromStdString(written.message()));
                return;
            }
            services_.sendByFtp(*written, this);
        };
    if (services_.openSettings)
        handlers_[108] = [this] { openSettings(); };
    if (services_.showProperties)
        handlers_[283] = [this] {
            if (document_->hasFile())
                services_.showProperties(QString::fromStdString(document_->path().string()), this);
        };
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
    handlers_[703] = [this] {
        if (document_->history().restoreFirst())
            pictureEdited();
    };
    handlers_[420] = [this] {
        canvas_->endTool();
        if (document_->history().undo())
            pictureEdited();
    };
    handlers_[669] = [this] {
        if (document_->history().redo())
            pictureEdited();
    };
    handlers_[290] = [this] {
        if (document_->hasFile())
            showHexView(QString::fromStdString(document_->path().string()), this);
    };
    handlers_[431] = [this] { showPictureFullScreen(document_->current(), this); };
    handlers_[485] = [this] {
        canvas_->setFitted(!canvas_->fitted());
        refresh();
    };
    handlers_[309] = handlers_[485];
    handlers_[836] = [this] {
        options_.grid = !options_.grid;
        if (options_.gridWidth <= 0)
            options_.gridWidth = 15;
        canvas_->setGrid(options_.grid, options_.gridWidth);
        storeViewerOptions(options_, settings_);
        refresh();
    };
    handlers_[621] = [this] { setZoom(canvas_->scale() * 1.5); };
    handlers_[622] = [this] { setZoom(canvas_->scale() * 2 / 3); };
    handlers_[623] = [this] { setZoom(1); };
    handlers_[609] = [this] { changeFrame((document_->frame() + 1) % document_->frameCount()); };
    handlers_[610] = [this] {
        const int count = document_->frameCount();
        changeFrame((document_->frame() + count - 1) % count);
    };
    handlers_[804] = [this] { chooseFrame(); };
    handlers_[452] = [this] { showColourCount(); };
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
    handlers_[595] = [this] {
        document_->clearSelection();
        canvas_->viewport()->update();
        refresh();
    };
    for (const int crop : {619, 691, 694, 699, 701})
        handlers_[crop] = [this] { cropToSelection(); };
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
        auto text = readFile(file, 1 << 20);
        if (!text) {
            error(tr("无法打开 telephones.ini 参数文件!"));
            return;
        }
        PhoneResizeDialog dialog(*this, parseTelephones(asText(asBytes(*text))), this);
        openEditDialog(dialog);
    };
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
            std::error_code failed;
            std::filesystem::create_directories(wallpaperFolder(), failed);
            desktop::Wallpaper wallpaper(wallpaperFolder());
            const auto file = wallpaper.nextPictureFile(".png");
            Status done = writePicture(document_->current(), file, "PNG");
            if (done)
                done = wallpaper.set(file, style);
            if (!done)
                error(QString::fromStdString(done.message()));
        };
    handlers_[592] = [this, wallpaperFolder] {
        const Status done = desktop::Wallpaper(wallpaperFolder()).restorePrevious();
        if (!done)
            error(QString::fromStdString(done.message()));
    };
    handlers_[590] = [this] {
        TextEffectsDialog dialog(settings_.txtEffects, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        information(tr("请用您的鼠标在图像上画两条线。\n完成第二条线后文本将会出现在这两条引导线之"
                       "间 (支持中文)。"));
        canvas_->startTool(
            std::make_unique<GuideTextTool>(canvas_->toolHost(), dialog.guideText()));
    };
    handlers_[605] = [this] {
        PointerDialog dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            canvas_->startTool(std::make_unique<StampTool>(canvas_->toolHost(), dialog.chosen()));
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
    handlers_[599] = [this] {
        if (QMessageBox::information(this, QStringLiteral("Zelmorand"),
                tr("请在您要插入文本的地方单击。"), QMessageBox::Ok | QMessageBox::Cancel)
            != QMessageBox::Ok)
            return;
        canvas_->startTool(std::make_unique<ColourPickTool>(
            canvas_->toolHost(), nullptr,
            [this](QPoint point, QColor) {
                AddTextDialog dialog(options_.text, this);
                if (dialog.exec() != QDialog::Accepted)
                    return;
                storeViewerOptions(options_, settings_);
                pushEdit(withText(document_->current(), options_.text, point));
            },
            ColourPickTool::OnEscape::PickUnderPointer));
    };
    handlers_[267] = [this] {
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
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto result = withSignature(document_->current(), settings_.filters);
        QApplication::restoreOverrideCursor();
        if (!result) {
            error(QString::fromStdString(result.message()));
            return;
        }
        pushEdit(std::move(*result));
    };
    handlers_[668] = [this] { pushEdit(inSlideFrame(document_->current())); };
    const auto showPalette = [this](int button) {
        const auto colours = paletteOf(document_->current());
        if (!colours) {
            error(tr("该图像没有调色板。"));
            return;
        }
        PaletteDialog dialog(*colours, QString::fromStdString(settings_.main.pathSaveImages), this);
        if (button == 583)
            QMetaObject::invokeMethod(
                &dialog,
                [&dialog] {
                    for (QPushButton* load : dialog.findChildren<QPushButton*>())
                        if (load->text() == tr("载入..."))
                            load->click();
                },
                Qt::QueuedConnection);
        if (button == 471)
            QMetaObject::invokeMethod(
                &dialog,
                [&dialog] {
                    for (QPushButton* save : dialog.findChildren<QPushButton*>())
                        if (save->text() == tr("保存..."))
                            save->click();
                },
                Qt::QueuedConnection);
        if (dialog.exec() == QDialog::Accepted && dialog.changed())
            pushEdit(recoloured(document_->current(), *colours, dialog.colours()));
    };
    for (const int button : {581, 583, 471})
        handlers_[button] = [showPalette, button] { showPalette(button); };
    for (int number = 674; number <= 782; ++number) {
        const TextureCommand* texture = findTextureCommand(number);
        if (!texture)
            continue;
        handlers_[number] = [this, texture] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            auto result = withTexture(document_->current(), *texture, settings_.main.installPath);
            QApplication::restoreOverrideCursor();
            if (!result) {
                error(QString::fromStdString(result.message()));
                return;
            }
            pushEdit(std::move(*result));
        };
    }
    handlers_[672] = [this] {
        if (!document_->selection().active()) {
            information(tr("请先选择区域。"));
            return;
        }
        RedEyeDialog dialog(*this, document_->selection().bounds, this);
        openEditDialog(dialog);
    };
    handlers_[484] = [this] { showMagnifier(this, settings_.zoom); };
    handlers_[582] = [this] {
        HistogramDialog dialog(document_->current(), this);
        dialog.exec();
    };
    handlers_[468] = [this] {
        pickColour(false, [this](QPoint, QColor colour) {
            ColourPickerDialog dialog(colour, this);
            dialog.exec();
            pickedColour_ = dialog.keep() ? colour : QColor();
        });
    };
    handlers_[543] = [this] {
        if (pickedColour_.isValid()) {
            replaceColour(pickedColour_);
            return;
        }
        pickColour(false, [this](QPoint, QColor colour) { replaceColour(colour); });
    };
    handlers_[664] = [this] {
        pickColour(true, [this](QPoint point, QColor) {
            auto result = transparentFrom(document_->current(), point);
            if (!result) {
                error(QString::fromStdString(result.message()));
                return;
            }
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
        pictureEdited();
    };
    handlers_[688] = [this] {
        const QColor colour = QColorDialog::getColor(options_.drawing.colour, this);
        if (colour.isValid())
            options_.drawing.colour = colour;
        storeViewerOptions(options_, settings_);
    };
    handlers_[665] = [this] {
        QAction* view = action(665);
        canvas_->setTransparencyShown(view && view->isChecked());
    };
}

void ViewerWindow::buildMenus()
{
    std::map<QString, QMenu*> menus;
    const auto menuAt = [&](const QString& path) -> QMenu* {
        if (const auto found = menus.find(path); found != menus.end())
            return found->second;
        // Top-level menus come in table order; a submenu is made where its place row stands.
        QMenu* made = menuBar()->addMenu(path);
        menus[path] = made;
        return made;
    };
    for (const MenuEntry& entry : menuEntries()) {
        const QString path = QString::fromUtf8(entry.menu);
        QMenu* menu = menuAt(path);
        const QString text = QString::fromUtf8(entry.text);
        if (entry.command == 0) {
            menu->addSeparator();
            continue;
        }
        if (entry.command < 0) {
            menus[path + QLatin1Char('/') + text] = menu->addMenu(text);
            continue;
        }
        const QString label = text.section(QLatin1Char('\t'), 0, 0);
        const QString shortcut = text.section(QLatin1Char('\t'), 1);
        QAction* item = menu->addAction(commandIcon(entry.command), label);
        if (!shortcut.isEmpty())
            item->setShortcut(QKeySequence(shortcut));
        const int number = entry.command;
        item->setEnabled(hasCommand(number));
        connect(item, &QAction::triggered, this, [this, number] { command(number); });
        if (number == 485 || number == 309 || number == 665) {
            item->setCheckable(true);
            item->setChecked(number == 309);
        }
        actions_.emplace(number, item);
    }
}

void ViewerWindow::buildToolbars()
{
    QToolBar* bar = addToolBar(tr("工具栏"));
    bar->setIconSize(QSize(20, 20));
    bar->setMovable(false);
    const auto addButton = [this](QToolBar* into, int number, bool checkable) {
        QAction* button = into->addAction(commandIcon(number), QString());
        // The buttons explain themselves only when the user keeps tooltips on.
        const char* tip = settings_.main.tooltips ? tooltipOf(number) : nullptr;
        button->setToolTip(tip ? QString::fromUtf8(tip) : QString());
        button->setCheckable(checkable);
        button->setEnabled(hasCommand(number));
        if (number == 803 || number == 596)
            addDropDown(into, button, number);
        connect(button, &QAction::triggered, this, [this, number, button] {
            if (number == 665 && action(665))
                action(665)->setChecked(button->isChecked());
            command(number);
        });
        if (!actions_.count(number))
            actions_.emplace(number, button);
        else
            connect(
                actions_[number], &QAction::changed, button, [button, source = actions_[number]] {
                    button->setEnabled(source->isEnabled());
                    if (button->isCheckable())
                        button->setChecked(source->isChecked());
                });
    };
    for (const ToolbarEntry& entry : toolbarEntries()) {
        if (entry.command == 0) {
            bar->addSeparator();
            continue;
        }
        addButton(bar, entry.command, entry.checkable);
        // The close button ends the first row.
        if (entry.command == 286) {
            addToolBarBreak();
            bar = addToolBar(tr("颜色工具栏"));
            bar->setIconSize(QSize(20, 20));
            bar->setMovable(false);
        }
    }
    QToolBar* band = new QToolBar(tr("绘图工具"), this);
    band->setIconSize(QSize(20, 20));
    band->setMovable(false);
    addToolBar(Qt::LeftToolBarArea, band);
    for (const int number : toolBandCommands())
        addButton(band, number, false);
}

void ViewerWindow::addDropDown(QToolBar* bar, QAction* button, int number)
{
    auto* menu = new QMenu(this);
    const auto item = [&](int command, const QString& text) {
        QAction* entry = menu->addAction(text);
        entry->setEnabled(hasCommand(command));
        connect(entry, &QAction::triggered, this, [this, command] { this->command(command); });
    };
    if (number == 803) {
        item(805, tr("1x1 滤镜"));
        item(806, tr("3x3 滤镜"));
        menu->addSeparator();
        item(808, tr("自定义滤镜"));
        // The button itself only opens its menu.
        button->setEnabled(hasCommand(805));
    } else {
        item(596, tr("矩形区域(&R)"));
        item(683, tr("椭圆形区域(&E)"));
    }
    button->setMenu(menu);
    if (auto* tool = qobject_cast<QToolButton*>(bar->widgetForAction(button)))
        tool->setPopupMode(
            number == 803 ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
}

void ViewerWindow::buildStatusBar()
{
    const int widths[] = {200, 140, 160, 0};
    for (int part = 0; part < 4; ++part) {
        status_[part] = new QLabel(this);
        if (widths[part] > 0)
            status_[part]->setMinimumWidth(widths[part]);
        statusBar()->addWidget(status_[part], part == 3 ? 1 : 0);
    }
    status_[3]->setText(QStringLiteral("X:      Y:"));
}

bool ViewerWindow::open(const QString& name)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto document = readDocument(name, options_.turnUpright);
    QApplication::restoreOverrideCursor();
    if (!document) {
        QMessageBox::critical(parentWidget(), QStringLiteral("Zelmorand"),
            tr("无法读取文件 %1。").arg(name) + QStringLiteral("\n")
                + QString::fromStdString(document.message()));
        return false;
    }
    showDocument(std::move(*document));
    return true;
}

void ViewerWindow::showDocument(std::unique_ptr<Document> document)
{
    canvas_->setDocument(nullptr);
    document_ = std::move(document);
    canvas_->setDocument(document_.get());
    const QString title = QString::fromStdString(document_->title());
    setWindowTitle(QStringLiteral("Zelmorand - [%1]").arg(title));
    status_[0]->setText(title);
    status_[2]->setText(fileSizeText(*document_));
    refresh();
}

void ViewerWindow::refresh()
{
    if (!document_)
        return;
    const QImage& picture = document_->current();
    status_[1]->setText(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height()));
    const auto enable = [this](int number, bool on) {
        if (QAction* item = action(number))
            item->setEnabled(on);
    };
    enable(420, document_->history().canUndo());
    enable(669, document_->history().canRedo());
    enable(703, document_->history().canUndo() || document_->history().canRedo());
    const bool frames = document_->frameCount() > 1;
    for (const int number : {609, 610, 804})
        enable(number, frames);
    enable(290, document_->hasFile());
    if (QAction* fit = action(485))
        fit->setChecked(canvas_->fitted());
    if (QAction* natural = action(309))
        natural->setChecked(!canvas_->fitted());
    if (QAction* grid = action(836))
        grid->setChecked(options_.grid);
    if (QAction* select = action(596))
        select->setChecked(document_->selection().active());
}

void ViewerWindow::pictureEdited()
{
    canvas_->pictureReplaced();
    refresh();
}

const QImage& ViewerWindow::current() const
{
    return document_->current();
}

void ViewerWindow::showTrial(const QImage* trial)
{
    canvas_->setPreview(trial);
    if (trial)
        status_[1]->setText(QStringLiteral("%1 x %2").arg(trial->width()).arg(trial->height()));
    else
        refresh();
}

void ViewerWindow::pushEdit(QImage edited)
{
    document_->push(std::move(edited));
    pictureEdited();
}

void ViewerWindow::openEditDialog(EditDialog& dialog)
{
    dialog.exec();
}

void ViewerWindow::runOperation(int number)
{
    const Operation* operation = findOperation(number);
    if (!operation)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto result = operation->apply(document_->current());
    QApplication::restoreOverrideCursor();
    if (!result) {
        error(QString::fromStdString(result.message()));
        return;
    }
    pushEdit(std::move(*result));
}

void ViewerWindow::startSelection(SelectionShape shape, int cropCommand)
{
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
    document_->clearSelection();
    if (!result) {
        error(QString::fromStdString(result.message()));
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
    auto result = chopped(document_->current(), document_->selection().bounds);
    document_->clearSelection();
    if (!result) {
        error(QString::fromStdString(result.message()));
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
    if (kind == DrawingKind::TransparentPencil) {
        if (QAction* view = action(665))
            view->setChecked(true);
        canvas_->setTransparencyShown(true);
    }
    canvas_->startTool(std::make_unique<DrawingTool>(canvas_->toolHost(), kind, options_.drawing));
}

void ViewerWindow::save()
{
    const std::string coder = inPlaceCoder(*document_);
    if (coder.empty()) {
        saveAs();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status written = writePicture(document_->current(), document_->path(), coder);
    QApplication::restoreOverrideCursor();
    const QString path = QString::fromStdString(document_->path().string());
    if (!written) {
        error(tr("无法保存 %1:\n%2").arg(path, QString::fromStdString(written.message())));
        return;
    }
    status_[2]->setText(fileSizeText(*document_));
    information(tr("%1 已被成功保存。").arg(path));
}

void ViewerWindow::saveAs()
{
    const QString name = document_->hasFile()
        ? QString::fromStdString(document_->path().stem().string())
        : QString::fromStdString(document_->title()).section(QLatin1Char('.'), 0, 0);
    QString folder = QString::fromStdString(settings_.main.pathSaveImages);
    if (folder.isEmpty() && document_->hasFile())
        folder = QString::fromStdString(document_->path().parent_path().string());
    SaveAsDialog dialog(document_->current(), name, folder, this);
    dialog.useSettings(settings_, services_.openOptions);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.rememberFolder()) {
        const std::string chosen = dialog.folder().toStdString();
        settings_.main.pathSaveImages = chosen;
        if (services_.rememberImageFolder)
            if (Status kept = services_.rememberImageFolder(chosen); !kept)
                error(QString::fromStdString(kept.message()));
    }
    document_->savedAs(dialog.written(), dialog.writtenCoder());
    showDocument(std::move(document_));
}

std::filesystem::path ViewerWindow::targetFolder() const
{
    if (!settings_.main.pathSaveImages.empty())
        return settings_.main.pathSaveImages;
    return document_->hasFile() ? document_->path().parent_path() : std::filesystem::path();
}

void ViewerWindow::saveAll()
{
    const std::string coder = inPlaceCoder(*document_);
    const std::filesystem::path folder = targetFolder();
    if (coder.empty() || folder.empty()) {
        error(tr("无法以此文件的格式保存各个版本。"));
        return;
    }
    const std::string stem = document_->path().stem().string();
    const std::string extension = document_->path().extension().string();
    const History& history = document_->history();
    std::vector<std::filesystem::path> targets;
    for (size_t version = 0; version < history.size(); ++version)
        targets.push_back(folder / (stem + "_" + std::to_string(version + 1) + extension));
    const auto existing = std::count_if(targets.begin(), targets.end(),
        [](const std::filesystem::path& target) { return std::filesystem::exists(target); });
    if (existing > 0
        && QMessageBox::question(this, QStringLiteral("Zelmorand"),
               tr("%1 个文件已存在。\n要替换它们吗?").arg(existing))
            != QMessageBox::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (size_t version = 0; version < history.size(); ++version) {
        const Status written = writePicture(history.at(version), targets[version], coder);
        if (!written) {
            QApplication::restoreOverrideCursor();
            error(tr("无法保存 %1:\n%2")
                      .arg(QString::fromStdString(targets[version].string()),
                          QString::fromStdString(written.message())));
            return;
        }
    }
    QApplication::restoreOverrideCursor();
    information(tr("%1 已被成功保存。").arg(QString::fromStdString(document_->path().string())));
}

void ViewerWindow::saveAsText()
{
    const std::filesystem::path folder = targetFolder();
    if (folder.empty()) {
        error(tr("请选择目标文件夹。"));
        return;
    }
    const std::string stem = document_->hasFile()
        ? document_->path().stem().string()
        : QString::fromStdString(document_->title()).section(QLatin1Char('.'), 0, 0).toStdString();
    const std::filesystem::path target = folder / (stem + ".txt");
    const QString path = QString::fromStdString(target.string());
    if (std::filesystem::exists(target)
        && QMessageBox::question(
               this, QStringLiteral("Zelmorand"), tr("%1 已存在。\n要替换它吗?").arg(path))
            != QMessageBox::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status written = writePicture(document_->current(), target, "TXT");
    QApplication::restoreOverrideCursor();
    if (!written) {
        error(tr("无法保存 %1:\n%2").arg(path, QString::fromStdString(written.message())));
        return;
    }
    information(tr("%1 已被成功创建。").arg(path));
}

void ViewerWindow::print()
{
    if (settings_.print.always_show != 0) {
        PrintOptionsDialog options(settings_.print, this);
        if (options.exec() != QDialog::Accepted)
            return;
    }
    desktop::PrintedPicture printed;
    printed.picture = document_->current();
    printed.path = document_->hasFile() ? QString::fromStdString(document_->path().string())
                                        : QString::fromStdString(document_->title());
    printed.information = tr("%1 x %2 像素, %3 位")
                              .arg(printed.picture.width())
                              .arg(printed.picture.height())
                              .arg(opaque(printed.picture) ? 24 : 32);
    const QSize resolution = dotsPerInch(printed.picture);
    if (!resolution.isEmpty()) {
        printed.dotsPerInch = resolution.width();
        printed.information += tr(", %1 DPI").arg(resolution.width());
    }
    const auto done = desktop::MYPrintDIB(this, printed, printOptionsFrom(settings_.print));
    if (!done)
        error(tr("无法打印:\n%1").arg(QString::fromStdString(done.message())));
}

void ViewerWindow::mail()
{
    auto written
        = writeForSending(document_->current(), nameOf(*document_), settings_.main.pathTemp);
    if (!written) {
        error(QString::fromStdString(written.message()));
        return;
    }
    if (Status sent = services_.mail(*written); !sent)
        error(tr("无法打开电子邮件程序。\n%1").arg(QString::fromStdString(sent.message())));
}

void ViewerWindow::makeSelfShowing()
{
    SelfShowingDialog dialog(settings_.exe, selfShowingColours_, services_.saveAboutTexts, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::filesystem::path folder = targetFolder();
    if (folder.empty()) {
        error(tr("请选择目标文件夹。"));
        return;
    }
    const std::filesystem::path program = folder / nameOf(*document_);
    const QString path = QString::fromStdString(program.string());
    if (std::filesystem::exists(program)
        && QMessageBox::question(
               this, QStringLiteral("Zelmorand"), tr("%1 已存在。\n要替换它吗?").arg(path))
            != QMessageBox::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto shown = services_.buildSelfShowing(document_->current(), selfShowingColours_, program);
    QApplication::restoreOverrideCursor();
    if (!shown) {
        error(tr("无法创建 %1:\n%2").arg(path, QString::fromStdString(shown.message())));
        return;
    }
    // The reduced picture takes the current version's place; the canvas shows it at the next edit.
    document_->history().replaceCurrent(std::move(*shown));
    information(tr("Exe %1 已创建").arg(path));
}

void ViewerWindow::openSettings()
{
    if (!services_.openSettings(this))
        return;
    options_ = viewerOptionsFrom(settings_);
    canvas_->setGrid(options_.grid, options_.gridWidth);
    canvas_->setBackground(options_.background);
    refresh();
}

void ViewerWindow::changeFrame(int frame)
{
    if (!document_->hasFile() || frame == document_->frame())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto loaded = loadPicture(document_->path(), frame, options_.turnUpright);
    QApplication::restoreOverrideCursor();
    if (!loaded) {
        error(QString::fromStdString(loaded.message()));
        return;
    }
    document_->showFrame(frame, std::move(loaded->picture));
    canvas_->setDocument(document_.get());
    refresh();
}

void ViewerWindow::chooseFrame()
{
    FrameChooserDialog dialog(document_->frameCount(), this);
    if (dialog.exec() == QDialog::Accepted)
        changeFrame(dialog.chosen() - 1);
}

void ViewerWindow::setZoom(double scale)
{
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
    auto count = image ? magick::colourCount(*image) : Result<size_t>(fail(image.error()));
    QApplication::restoreOverrideCursor();
    if (!count) {
        error(QString::fromStdString(count.message()));
        return;
    }
    information(tr("该图像共有 %1 种单一色彩。").arg(qulonglong(*count)));
}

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
        status_[2]->setText(fileSizeText(*document_));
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

void ViewerWindow::information(const QString& text)
{
    QMessageBox::information(this, QStringLiteral("Zelmorand"), text);
}

void ViewerWindow::error(const QString& text)
{
    QMessageBox::critical(this, QStringLiteral("Zelmorand"), text);
}

bool openViewerWindow(const QString& name, core::Settings& settings, ViewerOptions& options,
    QWidget* owner, const ViewerServices& services)
{
    static QPointer<ViewerWindow> viewer;
    if (!viewer) {
        viewer = new ViewerWindow(settings, options, owner, services);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setWindowFlag(Qt::Window);
        if (!viewer->open(name)) {
            delete viewer;
            return false;
        }
        viewer->showMaximized();
    } else if (!viewer->open(name)) {
        return false;
    }
    viewer->raise();
    viewer->activateWindow();
    return true;
}

} // namespace zel::viewer
