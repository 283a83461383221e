/*
 * Reads pictures from files or the clipboard into a Document, shows it on the canvas and keeps the
 * title, status bar and actions in step with it. A picture enters through open() and
 * showDocument(), while numbered commands reach their handlers through command(). Edits come from
 * pushEdit(), from the canvas's edited signal or from stepHistory(), and these meet in
 * pictureEdited(), which redraws, refreshes the actions and then trims the history. The canvas
 * borrows the document that this window owns, so the two must be exchanged in the order
 * showDocument() keeps.
 */
#include "viewer/ViewerWindow.h"

#include "convert/Loader.h"
#include "core/PathText.h"

#include "viewer/BackgroundWork.h"
#include "viewer/Picture.h"
#include "viewer/canvas/Canvas.h"
#include "viewer/save/Save.h"
#include "widgets/ErrorText.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>

#include <algorithm>
#include <cctype>

#include <unistd.h>

namespace zel::viewer {

namespace {

// Gives a finished Document or a reason as text, and leaves the reporting to the caller. A file is
// tried as it is first; a second pass with a size from the user follows only where the first
// failed and the extension allows it.
Result<std::unique_ptr<Document>> readDocument(const QString& name, bool turnUpright,
    const decltype(ViewerServices::askPictureSize)& askSize, QWidget* owner)
{
    // Only "CLIPBOARD" and "CLIPBOARD|title" name the clipboard; a file called so is a file.
    const bool clipboard
        = name == QLatin1String("CLIPBOARD") || name.startsWith(QLatin1String("CLIPBOARD|"));
    if (clipboard && !QFileInfo::exists(name)) {
        const QImage pasted = QApplication::clipboard()->image();
        if (pasted.isNull())
            return fail("the clipboard holds no picture");
        // The section runs from the first bar to the end: "CLIPBOARD|a|b" gives the title "a|b".
        // Plain "CLIPBOARD" gives an empty title, and the name itself is used.
        const QString title = name.section(QLatin1Char('|'), 1);
        return std::make_unique<Document>(pasted.convertToFormat(QImage::Format_RGBA8888),
            (title.isEmpty() ? name : title).toStdString());
    }
    const std::filesystem::path path = core::textPath(name);
    // A large picture takes seconds to read: the window goes on painting meanwhile.
    Result<LoadedPicture> loaded = fail("");
    // The lambda writes into locals by reference, so this needs runInBackground() to return only
    // once the work is over. False means stopped, and loaded is then not looked at.
    if (!runInBackground(
            nullptr, [&](magick::Watch&) { loaded = loadPicture(path, 0, turnUpright); }))
        return fail("the reading was stopped");
    // Pixels without a header are read once the user gives their size.
    std::string extension = path.extension().string();
    // The extension keeps its dot, so ".RGB" becomes ".rgb". The unsigned char parameter matters
    // because tolower() is undefined for negative values, which bytes above 127 can be in a plain
    // char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return char(std::tolower(c)); });
    // The error of the first pass is dropped here: from this point the outcome is that of the
    // second pass, or of the question about the size.
    if (!loaded && askSize && !convert::rawPixelCoder(extension).empty()) {
        int width = 0;
        int height = 0;
        if (!askSize(name, width, height, owner) || width <= 0 || height <= 0)
            return fail("no picture size was given");
        if (!runInBackground(nullptr, [&](magick::Watch&) {
                loaded = loadPicture(path, 0, turnUpright, QSize(width, height));
            }))
            return fail("the reading was stopped");
    }
    if (!loaded)
        return fail(loaded.error());
    auto document = std::make_unique<Document>(
        path, std::move(loaded->picture), loaded->frameCount, loaded->format);
    document->setMetadata(std::move(loaded->metadata));
    document->setDamage(std::move(loaded->damage));
    return document;
}

// The memory that the undo steps other than the shown one may take: the setting in megabytes, or
// a quarter of the machine's memory.
size_t historyBudget(const core::MainSettings& main)
{
    // Zero or a negative setting means automatic. The shift turns megabytes into bytes: 64 gives
    // 67108864.
    if (main.undo_memory > 0)
        return size_t(main.undo_memory) << 20;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    // sysconf() gives -1 for a value it cannot tell; the budget is then a fixed 1 GiB.
    if (pages <= 0 || pageSize <= 0)
        return size_t(1) << 30;
    // For example, 4194304 pages of 4096 bytes are 16 GiB, which gives a budget of 4 GiB. Widening
    // both factors first keeps the product out of long arithmetic.
    return size_t(pages) * size_t(pageSize) / 4;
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
    // options_ refers to the caller's object, so this overwrites what the caller passed in. It
    // comes before the canvas calls below, which read the grid from it.
    options_ = viewerOptionsFrom(settings_);
    setWindowTitle(tr("Zelmorand 查看窗口"));
    setCentralWidget(canvas_);
    canvas_->setGrid(options_.grid, options_.gridWidth);
    canvas_->setBackground(viewerBackground(settings_.main));
    buildHandlers();
    buildMenus();
    buildToolbars();
    buildStatusBar();
    connect(canvas_, &Canvas::pointerMoved, this, [this](QPoint point) {
        status_[3]->setText(QStringLiteral("X: %1   Y: %2").arg(point.x()).arg(point.y()));
    });
    connect(canvas_, &Canvas::edited, this, &ViewerWindow::pictureEdited);
    connect(canvas_, &Canvas::selectionChanged, this, [this] {
        // A waiting crop is carried out as soon as the selection arrives. The mark is cleared
        // first, so that a selection change during the crop does not start another one.
        if (pendingCrop_ != 0) {
            pendingCrop_ = 0;
            cropToSelection();
        }
        refresh();
    });
    // A tool that ends without a selection must also drop the waiting crop, or the next unrelated
    // selection would be cropped.
    connect(canvas_, &Canvas::toolFinished, this, [this] {
        pendingCrop_ = 0;
        refresh();
    });
    connect(canvas_, &Canvas::contextMenuWanted, this, &ViewerWindow::showContextMenu);
}

ViewerWindow::~ViewerWindow() = default;

// Null for a number without an action; refresh() relies on this to pass over such numbers.
QAction* ViewerWindow::action(int number) const
{
    const auto found = actions_.find(number);
    return found == actions_.end() ? nullptr : found->second;
}

// False stands for an unknown number as well as for a window without a document, so handlers
// started here can count on document_. Undo (420) and redo (669) are let through without ending
// the running tool.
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

// The new document is read completely before the shown one is touched, so a failed open leaves the
// window as it was.
bool ViewerWindow::open(const QString& name)
{
    std::error_code failed;
    // With the error code a failed check does not throw but counts as "not a folder", and the name
    // goes on to readDocument(), which reports what is wrong.
    if (std::filesystem::is_directory(core::textPath(name), failed)) {
        // The message belongs to the parent, because openViewerWindow() calls open() on a new
        // viewer before that viewer is shown.
        QMessageBox::critical(parentWidget(), QStringLiteral("Zelmorand"),
            tr("无法显示 %1。").arg(core::shownPath(name)) + QStringLiteral("\n")
                + tr("这是一个文件夹，查看窗口只能显示文件。"));
        return false;
    }
    auto document = readDocument(name, options_.turnUpright, services_.askPictureSize, this);
    if (!document) {
        QMessageBox::critical(parentWidget(), QStringLiteral("Zelmorand"),
            tr("无法读取文件 %1。").arg(core::shownPath(name)) + QStringLiteral("\n")
                + widgets::reasonText(document.error()));
        return false;
    }
    showDocument(std::move(*document));
    return true;
}

void ViewerWindow::showDocument(std::unique_ptr<Document> document)
{
    // The canvas holds a plain pointer, so it must let go before the assignment below destroys the
    // old document. This also discards a running tool together with its unfinished work.
    canvas_->setDocument(nullptr);
    document_ = std::move(document);
    // The budget is kept by the history of one document, so it has to be set again for each
    // document shown.
    document_->history().setMemoryBudget(historyBudget(settings_.main), settings_.main.pathTemp);
    canvas_->setDocument(document_.get());
    const QString title = QString::fromStdString(document_->title());
    setWindowTitle(QStringLiteral("Zelmorand - [%1]").arg(title));
    status_[0]->setText(
        document_->damage().empty() ? title : title + tr("（文件已损坏，只显示读到的部分）"));
    // An undamaged picture has an empty text here, which clears the tooltip of a damaged one shown
    // before.
    status_[0]->setToolTip(QString::fromStdString(document_->damage()));
    showFileSize();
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
    // 703 is enabled as soon as there is any step in either direction, even where 420 or 669 alone
    // is disabled.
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

// The order lets the user see the new version before the storing of old steps, which can take
// long. After an edit by a tool the canvas has already called pictureReplaced() itself; pushEdit()
// and stepHistory() depend on the call here.
void ViewerWindow::pictureEdited()
{
    canvas_->pictureReplaced();
    refresh();
    keepHistoryWithinBudget();
}

bool ViewerWindow::inBackground(const std::function<void()>& step)
{
    return runInBackground(
        this, [&](magick::Watch&) { step(); },
        [this](const QString& line) {
            // An empty line clears the bar only while it still shows the progress text, so that
            // another message put there meanwhile survives.
            if (!line.isEmpty() || statusBar()->currentMessage().startsWith(tr("正在处理")))
                statusBar()->showMessage(line);
        });
}

void ViewerWindow::stepHistory(int direction)
{
    History& history = document_->history();
    if (direction < 0 ? !history.canUndo() : !history.canRedo())
        return;
    // For undo, size_t(-1) is the largest value and the sum wraps round: position 3 gives 2.
    const size_t target = history.position() + size_t(direction);
    Status ready = ok();
    // The slow part, fetching a stored step, runs in the background. If it is stopped, neither
    // undo() nor redo() is called and the shown version stays.
    if (!inBackground([&] { ready = history.prepare(target); }))
        return;
    // A failed preparation is passed on as the result, so both kinds of failure end in the one
    // message below.
    const Status moved = ready ? (direction < 0 ? history.undo() : history.redo()) : ready;
    if (!moved) {
        error(widgets::failureText(
            direction < 0 ? tr("无法撤消。") : tr("无法重做。"), moved.error()));
        return;
    }
    pictureEdited();
}

void ViewerWindow::keepHistoryWithinBudget()
{
    History& history = document_->history();
    if (!history.overBudget())
        return;
    Status stored = ok();
    // Stopped, the steps not yet stored stay in memory; the next edit stores them.
    inBackground([&] { stored = history.keepWithinBudget(); });
    // A failure here does not undo the edit, so it gets a status line instead of a dialog. Line
    // breaks become spaces to fit the single line.
    if (!stored)
        statusBar()->showMessage(widgets::failureText(tr("无法存储撤消步骤。"), stored.error())
                                     .replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

const QImage& ViewerWindow::current() const
{
    return document_->current();
}

// The canvas keeps its own copy of the trial, so the pointer need only be valid during the call.
// Null brings back the current version, and refresh() restores its size in the status bar.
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
    // A refused push means that no version was added, so the history is not trimmed and the user
    // gets a note for three seconds.
    if (!document_->push(std::move(edited))) {
        statusBar()->showMessage(tr("图像没有变化。"), 3000);
        return;
    }
    pictureEdited();
}

void ViewerWindow::openEditDialog(EditDialog& dialog)
{
    dialog.exec();
}

void ViewerWindow::showFileSize()
{
    // Starting empty makes the label go blank for a picture without a file, and also when the size
    // cannot be read, for instance because the file was deleted.
    QString text;
    if (document_->hasFile()) {
        std::error_code failed;
        const auto bytes = std::filesystem::file_size(document_->path(), failed);
        if (!failed)
            text = QString::fromStdString(kilobytesText(bytes));
    }
    status_[2]->setText(text);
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
    // The pointer turns null by itself when the window is deleted on closing, and the next call
    // then builds a new viewer. Settings, options, owner and services take effect only in a call
    // that builds one.
    static QPointer<ViewerWindow> viewer;
    if (!viewer) {
        viewer = new ViewerWindow(settings, options, owner, services);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setWindowFlag(Qt::Window);
        if (!viewer->open(name)) {
            // A window that was never shown will not be closed by the user, so it is deleted by
            // hand; this also resets the static pointer.
            delete viewer;
            return false;
        }
        viewer->showMaximized();
    } else if (!viewer->open(name)) {
        // The existing viewer keeps its previous picture and is not brought to the front.
        return false;
    } else if (viewer->isMinimized()) {
        // The picture is shown: a viewer that the user had put away comes back with it.
        viewer->setWindowState(viewer->windowState() & ~Qt::WindowMinimized);
        viewer->show();
    }
    viewer->raise();
    viewer->activateWindow();
    return true;
}

} // namespace zel::viewer
