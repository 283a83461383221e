// The viewer's commands that write the picture somewhere: save, save as, every version, text,
// print, mail, FTP and the self-showing program.
#include "viewer/ViewerWindow.h"
#include "widgets/ErrorText.h"

#include "base/SafeFile.h"
#include "core/settings/UserFolders.h"
#include "desktop/Printing.h"
#include "viewer/Picture.h"
#include "viewer/canvas/Canvas.h"
#include "viewer/dialogs/SelfShowingDialog.h"
#include "viewer/print/PrintOptionsDialog.h"
#include "viewer/save/Save.h"
#include "viewer/save/SaveAsDialog.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

namespace zel::viewer {

namespace {

// The name part of a document's file or title, safe as a file name of ours.
std::string nameOf(const Document& document)
{
    // A title may hold a path, so only its last part is kept; a file's path loses its folders
    // through stem() below.
    const std::filesystem::path named
        = document.hasFile() ? document.path() : std::filesystem::path(document.title()).filename();
    std::string stem = named.stem().string();
    // Names that would be empty or point at a folder become "picture", so the result can be joined
    // to a folder or given an extension.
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
    // The error code keeps a failure from throwing. It is not checked here, because a folder that
    // could not be made shows up as a failed write below.
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    const std::filesystem::path target = freeName(folder / (name + ".png"));
    if (Status written = writePicture(picture, target, "PNG"); !written)
        return fail(written.error());
    return target;
}

} // namespace

// Writes the current version over the document's own file, in the format that inPlaceCoder names.
// When it names none, the command turns into save as, which asks for a target.
void ViewerWindow::save()
{
    const std::string coder = inPlaceCoder(*document_);
    if (coder.empty()) {
        saveAs();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status written
        = writePicture(document_->current(), document_->path(), coder, 0, document_->metadata());
    // The cursor is restored before any message, so that the error box does not appear under the
    // busy cursor.
    QApplication::restoreOverrideCursor();
    const QString path = QString::fromStdString(document_->path().string());
    if (!written) {
        error(widgets::failureText(tr("无法保存 %1。").arg(path), written.error()));
        return;
    }
    showFileSize();
    information(tr("%1 已被成功保存。").arg(path));
}

void ViewerWindow::saveAs()
{
    // A file's name loses only its last extension, a title everything from its first dot:
    // "a.b.png" gives "a.b" as a file but "a" as a title.
    const QString name = document_->hasFile()
        ? QString::fromStdString(document_->path().stem().string())
        : QString::fromStdString(document_->title()).section(QLatin1Char('.'), 0, 0);
    // The folder set for saved images comes first, then the document's own; chooserStart makes the
    // final choice from that, even when both are empty.
    QString folder = QString::fromStdString(settings_.main.pathSaveImages);
    if (folder.isEmpty() && document_->hasFile())
        folder = QString::fromStdString(document_->path().parent_path().string());
    folder = QString::fromStdString(core::chooserStart(folder.toStdString()).string());
    SaveAsDialog dialog(document_->current(), name, folder, this);
    dialog.useSettings(settings_, services_.openOptions);
    dialog.useMetadata(document_->metadata());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.rememberFolder()) {
        // The setting changes for this session first and is then stored through the service, if
        // there is one. A failure to store it is reported but does not undo the save, so the steps
        // below still run.
        const std::string chosen = dialog.folder().toStdString();
        settings_.main.pathSaveImages = chosen;
        if (services_.rememberImageFolder)
            if (Status kept = services_.rememberImageFolder(chosen); !kept)
                error(widgets::failureText(tr("无法记住此文件夹。"), kept.error()));
    }
    // The document learns its new file and coder before it is shown, so that the window displays
    // it under the new name. The move gives the document away: anything needed from document_ has
    // to be read before this.
    document_->savedAs(dialog.written(), dialog.writtenCoder());
    showDocument(std::move(document_));
}

// The folder that the commands without a file chooser write to: the one from the settings, else
// the document's own. It is empty for a document without a file when no folder is set, and callers
// must check for that.
std::filesystem::path ViewerWindow::targetFolder() const
{
    if (!settings_.main.pathSaveImages.empty())
        return core::preparedFolder(settings_.main.pathSaveImages);
    return document_->hasFile() ? document_->path().parent_path() : std::filesystem::path();
}

// Writes each version of the history to a file of its own, in the document's format and with its
// metadata. All targets are worked out before the first write, so one question covers every file
// that would be replaced, and a refusal leaves the disk untouched.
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
    // Versions count from 0 in the history but from 1 in the names: three versions of photo.png
    // become photo_1.png, photo_2.png and photo_3.png. The writing loop below relies on targets
    // having the same order.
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
        // Fetching a version can fail as well as writing it; both failures end up in one Status
        // and are reported alike.
        const Result<QImage> picture = history.at(version);
        const Status written = picture
            ? writePicture(*picture, targets[version], coder, 0, document_->metadata())
            : Status(fail(picture.error()));
        if (!written) {
            // This early return needs its own restore, since Qt stacks override cursors and one
            // left over would keep the window busy. Files written before the failure stay in the
            // folder.
            QApplication::restoreOverrideCursor();
            error(widgets::failureText(
                tr("无法保存 %1。").arg(QString::fromStdString(targets[version].string())),
                written.error()));
            return;
        }
    }
    QApplication::restoreOverrideCursor();
    information(tr("%1 已被成功保存。").arg(QString::fromStdString(document_->path().string())));
}

// Writes the current version through the "TXT" coder, without metadata, to the target folder under
// the document's name. An existing file is replaced only after a Yes.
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
        error(widgets::failureText(tr("无法保存 %1。").arg(path), written.error()));
        return;
    }
    information(tr("%1 已被成功创建。").arg(path));
}

void ViewerWindow::print()
{
    // With always_show at 0 the options dialog is skipped and the stored print settings are used
    // as they are; otherwise cancelling it cancels the printing.
    if (settings_.print.always_show != 0) {
        PrintOptionsDialog options(settings_.print, this);
        if (options.exec() != QDialog::Accepted)
            return;
    }
    desktop::PrintedPicture printed;
    printed.picture = document_->current();
    printed.path = document_->hasFile() ? QString::fromStdString(document_->path().string())
                                        : QString::fromStdString(document_->title());
    // The depth shown depends on transparency alone: 24 when every pixel is opaque, 32 as soon as
    // one is not.
    printed.information = tr("%1 x %2 像素, %3 位")
                              .arg(printed.picture.width())
                              .arg(printed.picture.height())
                              .arg(opaque(printed.picture) ? 24 : 32);
    // Only a picture whose file recorded a resolution has one here. Without it the printed picture
    // keeps its default dotsPerInch and the line leaves out the DPI; with it, the horizontal value
    // stands for both directions.
    const QSize resolution = dotsPerInch(printed.picture);
    if (!resolution.isEmpty()) {
        printed.dotsPerInch = resolution.width();
        printed.information += tr(", %1 DPI").arg(resolution.width());
    }
    const auto done = desktop::MYPrintDIB(this, printed, printOptionsFrom(settings_.print));
    if (!done)
        error(widgets::failureText(tr("无法打印。"), done.error()));
}

// Mails a PNG copy of the current version rather than the document's file, so unsaved edits go
// along and the file stays as it is.
void ViewerWindow::mail()
{
    auto written
        = writeForSending(document_->current(), nameOf(*document_), settings_.main.pathTemp);
    if (!written) {
        error(widgets::failureText(tr("无法写入要发送的图像。"), written.error()));
        return;
    }
    if (Status sent = services_.mail(*written); !sent)
        error(widgets::failureText(tr("无法创建电子邮件。"), sent.error()));
}

void ViewerWindow::sendByFtp()
{
    auto written
        = writeForSending(document_->current(), nameOf(*document_), settings_.main.pathTemp);
    if (!written) {
        error(widgets::failureText(tr("无法写入要发送的图像。"), written.error()));
        return;
    }
    // The copy is handed over with this window, and no result is looked at here, unlike the mail
    // service's.
    services_.sendByFtp(*written, this);
}

// Builds a program that shows the current version. The options are asked for first, then the
// target is settled, and the history is touched only after the build has succeeded, so cancelling
// or failing leaves the picture unchanged.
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
    // The name gets no extension: photo.png gives a program called photo.
    const std::filesystem::path program = folder / nameOf(*document_);
    const QString path = QString::fromStdString(program.string());
    if (std::filesystem::exists(program)
        && QMessageBox::question(
               this, QStringLiteral("Zelmorand"), tr("%1 已存在。\n要替换它吗?").arg(path))
            != QMessageBox::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // On success the service returns the picture as it went into the program, which may differ
    // from the one passed in.
    auto shown = services_.buildSelfShowing(document_->current(), selfShowingColours_, program);
    QApplication::restoreOverrideCursor();
    if (!shown) {
        error(widgets::failureText(tr("无法创建 %1。").arg(path), shown.error()));
        return;
    }
    // The reduced picture takes the current version's place; the canvas shows it at the next edit.
    document_->history().replaceCurrent(std::move(*shown));
    information(tr("Exe %1 已创建").arg(path));
}

void ViewerWindow::openSettings()
{
    // False means that there is nothing to apply, so the view stays as it is.
    if (!services_.openSettings(this))
        return;
    // The viewer works from options derived from the settings, so they are derived anew before the
    // canvas takes its grid from them; the refresh comes last to show it all.
    options_ = viewerOptionsFrom(settings_);
    canvas_->setGrid(options_.grid, options_.gridWidth);
    canvas_->setBackground(viewerBackground(settings_.main));
    refresh();
}

} // namespace zel::viewer
