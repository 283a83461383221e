// The main window's file, view and tree commands: the program and help commands, opening, copying,
// moving, renaming, deleting and describing the listed files, the view and toolbar choices, the
// favourites, and the commands of the folder tree.

#include "browser/MainWindow.h"

#include "base/ProfileFile.h"
#include "base/SafeFile.h"
#include "browser/BrowserDialogs.h"
#include "browser/FavouritesDialogs.h"
#include "browser/FileDialogs.h"
#include "browser/FileListing.h"
#include "browser/FileOperations.h"
#include "browser/FindFiles.h"
#include "browser/FolderTreeModel.h"
#include "browser/MetadataExport.h"
#include "browser/PropertiesDialog.h"
#include "browser/WindowText.h"
#include "core/formats/Catalogue.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/UserFolders.h"
#include "viewer/hex/HexView.h"
#include "widgets/About.h"
#include "widgets/ErrorText.h"
#include "widgets/Help.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QTreeView>
#include <QUrl>

namespace zel::browser {

// Ties command numbers to the window's methods, so menus, toolbar and other triggers share one
// path. Most handlers only forward; the methods themselves check the selection, ask the user, do
// the work and then reread the list. Commands that need a service from outside the window get a
// handler only if that service is set.
void MainWindow::connectFileCommands()
{
    commands_->handle(command::exit, [this] { close(); });
    commands_->handle(command::refresh, [this] { MainWindow::refresh(); });
    commands_->handle(command::detailsWithGrid, [this] { setViewMode(ViewMode::DetailsWithGrid); });
    commands_->handle(
        command::detailsWithoutGrid, [this] { setViewMode(ViewMode::DetailsWithoutGrid); });
    commands_->handle(command::list, [this] { setViewMode(ViewMode::List); });
    commands_->handle(command::smallIcons, [this] { setViewMode(ViewMode::SmallIcons); });
    commands_->handle(command::largeIcons, [this] { setViewMode(ViewMode::LargeIcons); });
    commands_->handle(command::thumbnails, [this] { setViewMode(ViewMode::Thumbnails); });
    commands_->handle(command::sortByName, [this] { sortList(FileListModel::ByName); });
    commands_->handle(command::sortBySize, [this] { sortList(FileListModel::BySize); });
    commands_->handle(command::sortByDate, [this] { sortList(FileListModel::ByDate); });
    commands_->handle(command::sortByExtension, [this] { sortList(FileListModel::ByExtension); });
    commands_->handle(command::selectAll, [this] { details_->selectAll(); });
    commands_->handle(command::largeToolbar, [this] { setToolbarType(2); });
    commands_->handle(command::smallToolbar, [this] { setToolbarType(1); });
    commands_->handle(command::noToolbar, [this] { setToolbarType(0); });
    commands_->handle(command::browse, [this] { setCatalogueMode(false); });
    commands_->handle(command::catalogues, [this] { setCatalogueMode(true); });
    commands_->handle(612, [this] { newCatalogue(); });
    commands_->handle(613, [this] {
        // Only a row with a parent is a catalogue; the root row cannot be renamed.
        if (catalogueMode_ && tree_->currentIndex().parent().isValid())
            tree_->edit(tree_->currentIndex());
    });
    commands_->handle(614, [this] { removeCatalogue(); });
    commands_->handle(283, [this] { showProperties(); });
    commands_->handle(command::copyLocation, [this] { MainWindow::copyLocation(); });
    commands_->handle(command::openWithAssociated, [this] { MainWindow::openWithAssociated(); });
    commands_->handle(626, [this] {
        const std::filesystem::path notes = std::filesystem::path(settings_.main.installPath)
            / "share" / "zelmorand" / "whatsnew.txt";
        QDesktopServices::openUrl(QUrl::fromLocalFile(toQString(notes)));
    });
    commands_->handle(command::startFileManager,
        [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(toQString(currentFolder_))); });
    commands_->handle(command::remove, [this] { deleteFiles(); });
    commands_->handle(291, [this] { describeFiles(); });
    commands_->handle(303, [this] {
        FavouritesDialog dialog(settings_.favorites, this);
        dialog.exec();
    });
    commands_->handle(304, [this] {
        // In catalogue mode the current folder is empty, and there is nothing to add.
        if (!currentFolder_.empty())
            addFavourite(settings_.favorites, currentFolder_, this);
    });
    commands_->handle(567, [this] { showDropDown(567); });
    commands_->handle(486, [this] { showDropDown(486); });
    commands_->handle(408, [this] { showDropDown(408); });
    commands_->handle(1629, [this] {
        IconLegendDialog legend(this);
        legend.exec();
    });
    commands_->handle(1628, [this] { widgets::showHelp(this, widgets::help::mainWindow); });
    commands_->handle(368, [this] { showDropDown(368); });
    commands_->handle(651, [this] { searchDescriptions(); });
    commands_->handle(264, [this] {
        // The dialog offers the same file types, in the same order, as the window's own filter
        // box.
        QStringList types;
        for (int row = 0; row < sourceFilter_->count(); ++row)
            types << sourceFilter_->itemText(row);
        FindFilesDialog dialog(
            types, currentFolder_,
            [this](const std::filesystem::path& path) { return addToSelection(path); }, this);
        dialog.exec();
        // The list is reread however the dialog was closed.
        refresh();
    });
    commands_->handle(606, [this] { newFolder(); });
    for (const auto& [id, kind] :
        {std::pair{602, MetadataKind::Exif}, std::pair{603, MetadataKind::Iptc}})
        commands_->handle(id, [this, kind] {
            if (currentFolder_.empty())
                return;
            MetadataExportDialog dialog(kind, currentFolder_, picturesTargetFolder(), this);
            dialog.exec();
        });
    commands_->handle(809, [this] { rereadTreeFolder(); });
    commands_->handle(534, [this] { tree_->expand(tree_->currentIndex()); });
    commands_->handle(563, [this] { tree_->collapse(tree_->currentIndex()); });
    commands_->handle(command::makeFileList, [this] { writeFileListText(); });
    commands_->handle(298, [this] { writePlaylist(); });
    commands_->handle(command::copyTo, [this] { copyOrMoveFiles(false); });
    commands_->handle(command::moveTo, [this] { copyOrMoveFiles(true); });
    commands_->handle(command::rename, [this] { renameFile(); });
    commands_->handle(293, [this] { renameBatch(); });
    commands_->handle(113, [this] { widgets::showHelp(this, widgets::help::mainWindow); });
    commands_->handle(290, [this] {
        const auto paths = selectedListFiles();
        if (paths.empty()) {
            QMessageBox::information(this, caption, QStringLiteral("请选择要编辑的文件"));
            return;
        }
        // Only the first of the selected files is shown, whatever their number.
        if (!viewer::showHexView(toQString(paths.front()), this))
            QMessageBox::critical(
                this, caption, QStringLiteral("无法读取文件 %1。").arg(toQString(paths.front())));
    });
    commands_->handle(command::about, [this] { MainWindow::about(); });
    if (services_.openInViewer)
        commands_->handle(command::open, [this] { openFocusedFile(); });
    if (services_.openSettings)
        commands_->handle(108, [this] {
            services_.openSettings();
            // Runs after the settings call has returned, so that the window takes up what was
            // changed there.
            showSettingsChanges();
        });
    if (services_.openAudioSettings)
        commands_->handle(532, [this] { services_.openAudioSettings(); });
    commands_->handle(785, [this] { showDropDown(785); });
}

// Opens the first selected resource or file in the viewer. It calls openInViewer without testing
// it, so a caller must be sure that the service is set; the open command is, since it is
// registered only then.
void MainWindow::openFocusedFile()
{
    if (category_ == Category::Resources) {
        const auto chosen = selectedResources();
        if (!chosen.empty())
            services_.openInViewer(chosen.front());
        // Resources leave here and never enter the list of recent files.
        return;
    }
    const auto paths = selectedListFiles();
    if (paths.empty()) {
        QMessageBox::warning(this, caption, QStringLiteral("请选择要打开的文件。"));
        return;
    }
    // A picture of a format that the list does not draw gets the list of those it does.
    const core::ThumbnailSwitches shown = settings_.display.forCatalogue();
    if (category_ == Category::Images && !catalogueMode_
        && !core::isThumbnailEnabled(paths.front().extension().string(), shown)) {
        ShownFormatsDialog dialog(shown, this);
        dialog.exec();
    } else {
        services_.openInViewer(paths.front());
    }
    rememberRecentFile(paths.front());
}

std::filesystem::path MainWindow::recentFilesPath() const
{
    return core::SettingsStore::userFolder() / "mru.ini";
}

// Rebuilds the recent files menu from the stored list. The menu is emptied before the file is
// loaded, so a failed load leaves it empty rather than stale.
void MainWindow::fillRecentFiles()
{
    if (recentMenu_ == nullptr)
        return;
    recentMenu_->clear();
    auto profile = ProfileFile::load(recentFilesPath());
    if (!profile)
        return;
    for (int key = 0; key < 10; ++key) {
        const std::string path = profile->text("MRU 文件", std::to_string(key), "");
        // The first empty key ends the list, so entries have to be stored without gaps from 0
        // upwards.
        if (path.empty())
            break;
        auto* entry = recentMenu_->addAction(QString::fromStdString(path));
        // The path is captured by value because the action outlives this loop.
        connect(entry, &QAction::triggered, this, [this, path] {
            if (services_.openInViewer)
                services_.openInViewer(path);
        });
        entry->setEnabled(bool(services_.openInViewer));
    }
    recentMenu_->setEnabled(!recentMenu_->isEmpty());
}

// Puts a file at the top of the stored list and rebuilds the menu. If the list cannot be loaded,
// nothing is written. The file is not looked up among the older entries, so opening it twice lists
// it twice.
void MainWindow::rememberRecentFile(const std::filesystem::path& file)
{
    const auto store = recentFilesPath();
    auto profile = ProfileFile::load(store);
    if (!profile)
        return;
    const std::string section = "MRU 文件";
    // Entries move up one key, starting from the highest, so that each is read before it is
    // overwritten. With 0=a and 1=b, adding c first gives 2=b, then 1=a, and finally 0=c. The
    // entry at 9 moves to 10, which fillRecentFiles does not read.
    for (int key = 9; key >= 0; --key) {
        const std::string value = profile->text(section, std::to_string(key), "");
        if (!value.empty())
            profile->set(section, std::to_string(key + 1), value);
    }
    profile->set(section, "0", file.string());
    (void)profile->save(store);
    fillRecentFiles();
}

// Shared check of the commands that need a selection: shows the given warning and returns false
// when nothing is selected, so callers can simply return.
bool MainWindow::haveSelectedFiles(const QString& warning)
{
    if (!selectedListFiles().empty())
        return true;
    QMessageBox::warning(this, caption, warning);
    return false;
}

void MainWindow::describeFiles()
{
    if (!haveSelectedFiles(QStringLiteral("没有被选择的文件。")))
        return;
    const auto paths = selectedListFiles();
    // One dialog after another, from the end of the selection to its start; the list is reread
    // once after the last.
    for (auto at = paths.rbegin(); at != paths.rend(); ++at) {
        DescriptionDialog dialog(*at, this);
        dialog.exec();
    }
    refresh();
}

void MainWindow::searchDescriptions()
{
    SearchDialog dialog(
        currentFolder_, [this](const std::filesystem::path& path) { return addToSelection(path); },
        this);
    dialog.exec();
}

void MainWindow::newFolder()
{
    if (currentFolder_.empty())
        return;
    const auto made = askNewFolder(currentFolder_, this);
    // An empty result means that no folder was made, and the tree is left alone.
    if (!made.empty())
        tree_->expand(folders_->index(toQString(currentFolder_)));
}

void MainWindow::rereadTreeFolder()
{
    const QModelIndex current = tree_->currentIndex();
    if (!current.isValid())
        return;
    // The model watches the folders it shows; setting the root again reads them anew.
    const QString root = folders_->fileSystem().rootPath();
    // Setting the root that is already set would change nothing, so it is first set to an empty
    // path and then back.
    folders_->fileSystem().setRootPath(QString());
    folders_->fileSystem().setRootPath(root);
    tree_->expand(current);
    refresh();
}

void MainWindow::showProperties()
{
    const auto paths = selectedListFiles();
    if (paths.empty())
        return;
    PropertiesDialog dialog(paths.front(), this);
    if (dialog.exec() == QDialog::Accepted) {
        // The changes are stored only after the dialog was accepted. An empty text from store
        // means success; otherwise it is the message to show.
        if (const QString failure = dialog.store(); !failure.isEmpty())
            QMessageBox::critical(this, caption, failure);
    }
}

// Gives the folder for written lists and exports: the one from the settings, or the current folder
// if none is set. The result can therefore be empty when no folder is shown either.
std::filesystem::path MainWindow::picturesTargetFolder() const
{
    const std::string& folder = settings_.main.pathSaveImages;
    return folder.empty()
        ? currentFolder_
        : core::preparedFolder(toPath(QDir::cleanPath(QString::fromStdString(folder))));
}

// Writes the whole list, not just the selection, to a text file in the target folder and opens it
// with the system's program for such files.
void MainWindow::writeFileListText()
{
    const QString folder = toQString(picturesTargetFolder());
    const QString file = QDir(folder).filePath(QStringLiteral("zelm.txt"));
    QString text
        = QStringLiteral("文件夹:  ") + toQString(currentFolder_) + QStringLiteral("\r\n\r\n");
    for (const FileEntry& entry : files_->entries()) {
        // An entry without a type name gets its name alone. Others take two lines: the name, then
        // type and size set off by tabs.
        if (entry.typeName.isEmpty())
            text += entry.name + QStringLiteral("\r\n");
        else
            text += QStringLiteral("%1\r\n\t\t%2\t\t\t%3\r\n")
                        .arg(entry.name, entry.typeName, sizeText(entry.size));
    }
    const QByteArray bytes = text.toUtf8();
    if (auto written = writeFileAtomically(file.toStdString(),
            Bytes(reinterpret_cast<const std::byte*>(bytes.data()), size_t(bytes.size())));
        !written) {
        QMessageBox::critical(this, caption, widgets::reasonText(written.error()));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void MainWindow::writePlaylist()
{
    const auto paths = selectedListFiles();
    if (paths.empty())
        return;
    const std::filesystem::path film = paths.front();
    std::filesystem::path list = film;
    list.replace_extension(".asx");
    // The ampersand has to be replaced first. Done last, it would also hit the entities just
    // written and turn "&lt;" into "&amp;lt;".
    auto escaped = [](QString text) {
        return text.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
            .replace(QLatin1Char('"'), QStringLiteral("&quot;"))
            .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
            .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    };
    const QString text
        = QStringLiteral("<ASX VERSION=\"3.0\"><TITLE>My funny asx</TITLE>"
                         "<AUTHOR>Zelmorand</AUTHOR><ENTRY><TITLE>Example Clip</TITLE>"
                         "<AUTHOR>Windows Media Technologies</AUTHOR>"
                         "<REF HREF=\"%1\" /></ENTRY></ASX>")
              .arg(escaped(QString::fromStdString(film.filename().string())));
    const QByteArray bytes = text.toUtf8();
    if (auto written = writeFileAtomically(
            list, Bytes(reinterpret_cast<const std::byte*>(bytes.data()), size_t(bytes.size())));
        !written) {
        QMessageBox::critical(this, caption, widgets::reasonText(written.error()));
        return;
    }
    QMessageBox::information(
        this, caption, QStringLiteral("%1 已创建。").arg(QString::fromStdString(list.string())));
    // Lets the new playlist appear in the list.
    refresh();
}

void MainWindow::openWithAssociated()
{
    for (const auto& path : selectedListFiles())
        QDesktopServices::openUrl(QUrl::fromLocalFile(toQString(path)));
}

void MainWindow::copyLocation()
{
    // Each selected file's name on a line of its own, the last selected first.
    const auto paths = selectedListFiles();
    QString text;
    // Every name is preceded by a line break, so the text starts with one: with a.jpg and b.jpg
    // selected in that order, it is an empty line, b.jpg, a.jpg.
    for (auto at = paths.rbegin(); at != paths.rend(); ++at)
        text += QStringLiteral("\r\n") + QString::fromStdString(at->filename().string());
    // At most 15000 characters are kept, so a very long selection can end in the middle of a name.
    // With nothing selected the clipboard gets an empty text.
    QApplication::clipboard()->setText(text.left(15000));
}

void MainWindow::deleteFiles()
{
    if (!haveSelectedFiles(QStringLiteral("没有被选择的文件。")))
        return;
    // The paths are taken before the question, so exactly the files counted in it are deleted.
    const auto paths = selectedListFiles();
    const QString question = paths.size() == 1
        ? QStringLiteral("您确实要删除这 %1 个文件吗?").arg(1)
        : QStringLiteral("您确实要删除这 %1 个文件吗?").arg(paths.size());
    if (QMessageBox::question(this, caption, question) != QMessageBox::Yes)
        return;
    // The first file that cannot be deleted stops the run; the others stay.
    for (const auto& path : paths) {
        if (auto removed = removeFile(path); !removed) {
            // Files before the failing one are already gone, so the list is reread before the
            // message appears.
            refresh();
            QMessageBox::critical(this, caption, widgets::reasonText(removed.error()));
            return;
        }
    }
    refresh();
}

void MainWindow::copyOrMoveFiles(bool move)
{
    if (!haveSelectedFiles(move
                ? QStringLiteral("没有被选择的文件。\n请在移动文件前选择要操作的文件。")
                : QStringLiteral("没有被选择的文件。\n请在复制文件前先选择要操作的文件。")))
        return;
    // The choice is kept under the same key as in renameFile, so both dialogs start from one
    // remembered value, 0 at first. Here it is stored only when the dialog was accepted.
    int choice = setting("ask_copyto", 0);
    CopyMoveDialog dialog(move, selectedListFiles(), choice, this);
    if (dialog.exec() == QDialog::Accepted) {
        store("ask_copyto", choice);
        // A move leaves the list stale: read it again.
        refresh();
    }
}

// Renames through the dialog, then selects the files again under their new names.
void MainWindow::renameFile()
{
    if (!haveSelectedFiles(
            QStringLiteral("没有被选择的文件。\n请在重命名一个或多个文件前选择要进行操作的文件。")))
        return;
    int choice = setting("ask_copyto", 0);
    RenameDialog dialog(selectedListFiles(), choice, this);
    dialog.exec();
    // The choice is stored even if the dialog was cancelled or nothing was renamed.
    store("ask_copyto", choice);
    if (dialog.renamed().empty())
        return;
    // The list must be reread first: the new names are not in it until then, and selectListFiles
    // could not find them.
    refresh();
    std::vector<std::filesystem::path> renamed;
    for (const auto& [before, after] : dialog.renamed())
        renamed.push_back(after);
    selectListFiles(renamed);
}

void MainWindow::renameBatch()
{
    if (!haveSelectedFiles(
            QStringLiteral("没有被选择的文件。\n请在重命名一个或多个文件前选择要进行操作的文件。")))
        return;
    BatchRenameDialog dialog(selectedListFiles(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // An accepted dialog can still have failures for single files. They are shown together, one to
    // a line, and the list is reread in either case.
    if (!dialog.failures().isEmpty())
        QMessageBox::critical(this, caption, dialog.failures().join(QLatin1Char('\n')));
    // Goes through the command table, which leads to the refresh handler set in
    // connectFileCommands.
    commands_->trigger(command::refresh);
}

void MainWindow::about()
{
    widgets::AboutDialog(this).exec();
}

} // namespace zel::browser
