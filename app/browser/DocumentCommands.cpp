/*
 * Binds the main window's document and sharing commands, by number, to the dialogs and jobs that
 * carry them out. connectDocumentCommands puts the handlers into the window's command table; when
 * one runs, it gathers its input from the selection, the file list or a dialog and passes it on
 * with the matching group of the settings. The settings are held by reference, so the dialogs work
 * on the live values. askFtpLogin stands apart from the table and turns the FTP settings into a
 * login before an upload.
 */
#include "browser/DocumentCommands.h"

#include "browser/MainWindow.h"
#include "convert/Loader.h"
#include "core/settings/Settings.h"
#include "options/preferences/FtpPassword.h"
#include "publish/compose/CompositionDialogs.h"
#include "publish/compose/NewImageDialog.h"
#include "publish/pdf/PdfAlbumSheet.h"
#include "publish/share/CaptureDialog.h"
#include "publish/share/FileListPrint.h"
#include "publish/share/QtPictures.h"
#include "publish/share/Sharing.h"
#include "publish/share/ZipDialog.h"
#include "publish/sheets/ContactSheetDialog.h"
#include "viewer/print/PrintOptionsDialog.h"
#include "widgets/ErrorText.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>
#include <optional>

namespace zel::browser {

namespace {

const QString caption = QStringLiteral("Zelmorand");

// The pictures of the selection in the order its list shows them, so that a panorama puts each to
// the right of the one above it; an empty selection first takes the files chosen in the list.
std::vector<std::filesystem::path> selectedPictures(MainWindow& window)
{
    // The command fills the window's selection, so it has to run before the paths are read. The
    // result can still be empty, and callers must expect that.
    if (window.selection().count() == 0)
        window.commands().trigger(command::addSelected);
    return window.selection().shownPaths();
}

// Gives false outside the Images category after telling the user why. Handlers call it first and
// return at once on false, before the selection is touched.
bool inImages(MainWindow& window, const QString& refusal)
{
    if (window.category() == Category::Images)
        return true;
    QMessageBox::information(&window, caption, refusal);
    return false;
}

// The files chosen in the file list, the last chosen first; without any, the warning.
std::vector<std::filesystem::path> chosenFiles(
    MainWindow& window, const QString& warning = QStringLiteral("没有被选择的文件。"))
{
    auto files = window.selectedListFiles();
    std::reverse(files.begin(), files.end());
    // An empty result has been explained to the user here, so callers return without a message of
    // their own.
    if (files.empty())
        QMessageBox::warning(&window, caption, warning);
    return files;
}

const QString nothingToSend
    = QStringLiteral("您没有选择要发送的文件。\n请在左边的列表里选择一个或多个文件。");

std::filesystem::path workFolder(const BrowserServices& services)
{
    // The services may leave the folder unset; the system's temporary folder is used then.
    if (!services.workFolder.empty())
        return services.workFolder;
    return QDir::tempPath().toStdString();
}

} // namespace

std::optional<net::FtpLogin> askFtpLogin(QWidget* owner, core::FtpOptions& ftp)
{
    if (ftp.server.empty()) {
        QMessageBox::warning(owner, caption, QStringLiteral("请先在设置中输入 FTP 服务器。"));
        return std::nullopt;
    }
    // The options are a reference, so the default port 21 stays in the caller's settings after the
    // call and is not just part of this login.
    if (ftp.port == 0)
        ftp.port = 21;
    QString password = options::ftpPassword(ftp);
    if (password.isEmpty()) {
        bool given = false;
        password = QInputDialog::getText(owner, caption,
            QStringLiteral("%1 的密码:").arg(QString::fromStdString(ftp.user + "@" + ftp.server)),
            QLineEdit::Password, {}, &given);
        // The flag tells a cancel from an empty password confirmed with OK: a cancel ends the
        // login, the empty password is kept and used.
        if (!given)
            return std::nullopt;
        options::keepFtpPassword(ftp, password);
    }
    return net::FtpLogin{ftp.server, ftp.port, ftp.user, password.toStdString(), ftp.account};
}

void connectDocumentCommands(
    MainWindow& window, core::Settings& settings, const BrowserServices& services)
{
    CommandTable& commands = window.commands();
    // The handlers outlive this call. They hold the window and the settings by reference, so both
    // must live as long as the handlers can run, while the services are captured by value and the
    // caller's object may go.
    commands.handle(562, [&window, &settings, services] {
        if (!inImages(window, QStringLiteral("PDF 相册基于图像制作。")))
            return;
        const auto files = selectedPictures(window);
        if (files.empty()) {
            QMessageBox::warning(&window, caption,
                QStringLiteral("没有被选择的文件。\n\n请在创建 PDF 相册前先选择要包含的文件。"));
            return;
        }
        // The selection is emptied only when the album call reports success; otherwise the files
        // stay selected for another try.
        if (publish::createPdfAlbum(&window, settings.albumPdf, files, workFolder(services)))
            window.selection().clear();
    });
    commands.handle(490, [&window, &settings] {
        if (!inImages(window, QStringLiteral("联系字条页面基于图像创建。")))
            return;
        const auto files = selectedPictures(window);
        if (files.empty()) {
            QMessageBox::warning(&window, caption,
                QStringLiteral("没有被选择的文件。\n\n请在创建 HTML 页面前先选择要包含的图像。"));
            return;
        }
        publish::createContactSheet(&window, settings.sheet, files, window.chosenTargetFolder());
    });
    commands.handle(788, [&window, services] {
        if (!inImages(window, QStringLiteral("全景基于图像创建。")))
            return;
        // The selection goes to the dialog even when it is empty, unlike in the album and contact
        // sheet handlers.
        const auto panorama
            = publish::runPanoramaDialog(&window, selectedPictures(window), workFolder(services));
        // An empty path means there is no panorama to show. The viewer callback is optional and
        // has to be tested before it is called.
        if (!panorama.empty() && services.openInViewer)
            services.openInViewer(panorama);
    });
    commands.handle(548, [&window, &settings] {
        // Outside the Images category the dialog still opens, but with no files taken from the
        // list.
        const auto chosen = window.category() == Category::Images
            ? window.selectedListFiles()
            : std::vector<std::filesystem::path>{};
        publish::runMorphDialog(&window, chosen, settings.main.pathSaveImages);
    });
    commands.handle(659, [&window, &settings] {
        // No category and no chosen file are required here; the dialog gets the list's files in
        // their own order, not reversed as by chosenFiles.
        publish::runLogoDialog(&window, window.selectedListFiles(), settings.main.pathSaveImages);
    });
    commands.handle(549, [&window, &settings] {
        const auto files = chosenFiles(window);
        if (files.empty())
            return;
        publish::runZipDialog(&window, settings.zip, files);
        // Runs after the dialog however it ended, so that an archive written to the shown folder
        // appears in the list.
        window.commands().trigger(command::refresh);
    });
    commands.handle(282, [&window] {
        const auto files = chosenFiles(window, nothingToSend);
        if (files.empty())
            return;
        if (auto sent = publish::mailFiles(files); !sent)
            QMessageBox::critical(&window, caption,
                widgets::failureText(QStringLiteral("无法创建电子邮件。"), sent.error()));
    });
    commands.handle(483, [&window, &settings] {
        const auto files = chosenFiles(window, nothingToSend);
        if (files.empty())
            return;
        // The login is asked for only once there are files to send, and without one no upload
        // window opens.
        if (auto login = askFtpLogin(&window, settings.ftp))
            publish::runFtpUpload(&window, *login, files);
    });
    commands.handle(587, [&window, &settings, services] {
        // With no folder set for saving pictures, downloads go to the user's home folder.
        const std::filesystem::path folder = settings.main.pathSaveImages.empty()
            ? std::filesystem::path(QDir::homePath().toStdString())
            : std::filesystem::path(settings.main.pathSaveImages);
        const auto file = publish::runDownloadDialog(&window, folder);
        if (!file.empty() && services.openInViewer)
            services.openInViewer(file);
    });
    commands.handle(616, [&window, &settings, services] {
        publish::runCapture(&window, settings.capture, services.saveCapture, services.openInViewer);
    });
    commands.handle(579, [&window, &settings] {
        viewer::PrintOptionsDialog dialog(settings.print, &window);
        dialog.exec();
    });
    commands.handle(459, [&window, &settings] {
        // Returns without a message in other categories, unlike the handlers that call inImages.
        if (window.category() != Category::Images)
            return;
        const auto files = chosenFiles(window, QStringLiteral("请选择要打印的图像"));
        if (files.empty())
            return;
        // The options are shown once for the whole batch, before the first file is loaded;
        // cancelling here prints nothing.
        if (settings.print.always_show != 0) {
            viewer::PrintOptionsDialog options(settings.print, &window);
            if (options.exec() != QDialog::Accepted)
                return;
        }
        // A file that cannot be loaded is reported and passed over, while a print that fails or is
        // declined ends the batch. Of three files with an unreadable second one, the first and
        // third are still printed; if printing the first fails, the other two are not tried.
        for (const auto& file : files) {
            auto loaded = convert::loadPicture(file);
            // Loading and converting can each fail; both errors end up in one result, so a single
            // check below reports either.
            Result<QImage> picture
                = loaded ? publish::toQImage(loaded->image) : Result<QImage>(fail(loaded.error()));
            if (!picture) {
                QMessageBox::critical(&window, caption,
                    QStringLiteral("无法打印:\n%1").arg(widgets::reasonText(picture.error())));
                continue;
            }
            desktop::PrintedPicture printed;
            printed.picture = *picture;
            printed.path = QString::fromStdString(file.string());
            printed.information
                = QStringLiteral("%1 x %2 像素").arg(picture->width()).arg(picture->height());
            const auto done
                = desktop::MYPrintDIB(&window, printed, viewer::printOptionsFrom(settings.print));
            if (!done)
                QMessageBox::critical(&window, caption,
                    QStringLiteral("无法打印:\n%1").arg(widgets::reasonText(done.error())));
            // The result has three outcomes: an error, already reported above, a false, which
            // stops the batch without a message, and a true, which goes on to the next file.
            if (!done || !*done)
                return;
        }
    });
    commands.handle(620, [&window] {
        publish::FileListReport report;
        report.folder = QString::fromStdString(window.currentFolder().string());
        FileListModel& files = window.files();
        for (int row = 0; row < files.rowCount(); ++row) {
            publish::FileListRow line;
            // A report line takes at most five columns, and fewer if the model has fewer: with
            // three columns, cells 0 to 2 are filled and the others stay as they were created.
            // Reading the display role prints the same texts as the list shows, in its present row
            // order.
            for (int column = 0; column < 5 && column < files.columnCount(); ++column)
                line[size_t(column)]
                    = files.data(files.index(row, column), Qt::DisplayRole).toString();
            report.rows.push_back(line);
        }
        publish::printFileList(&window, report);
    });
    // A new picture is shown only in the viewer.
    if (services.openInViewer)
        commands.handle(615, [&window, services] {
            // The dialog works on this request, which is read again after it closes, so the
            // request is declared first and outlives the dialog.
            publish::NewImageRequest request;
            publish::NewImageDialog dialog(request, &window);
            if (dialog.exec() != QDialog::Accepted)
                return;
            auto picture = publish::makeNewImage(request);
            if (!picture) {
                QMessageBox::critical(&window, caption, widgets::reasonText(picture.error()));
                return;
            }
            // The viewer is handed a text that starts with CLIPBOARD| and not a file path, so the
            // picture must be on the clipboard before the viewer is called.
            QApplication::clipboard()->setImage(*picture);
            if (services.openInViewer)
                services.openInViewer("CLIPBOARD|" + request.name);
        });
}

} // namespace zel::browser
