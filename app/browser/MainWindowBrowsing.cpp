// Browsing in the main window: the categories and their format lists, the view modes, the browse
// root and the folder tree, archives opened as folders, listing a folder and its thumbnails.

#include "browser/MainWindow.h"

#include "browser/ArchiveFolders.h"
#include "browser/FileListing.h"
#include "browser/FolderTree.h"
#include "browser/FolderTreeModel.h"
#include "browser/SettingsAccess.h"
#include "browser/WindowText.h"
#include "convert/Loader.h"
#include "core/formats/Catalogue.h"
#include "core/formats/SourceFilters.h"
#include "core/formats/TargetTables.h"
#include "core/settings/Settings.h"
#include "core/settings/UserFolders.h"
#include "widgets/ErrorText.h"
#include "widgets/StoredColour.h"

#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPalette>
#include <QProgressBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

namespace zel::browser {

void MainWindow::fillCategoryLists()
{
    const QSignalBlocker quietSources(sourceFilter_);
    const QSignalBlocker quietTargets(targetList_);
    sourceFilter_->clear();
    for (std::string_view row : core::sourceFilterRows(category_))
        sourceFilter_->addItem(QString::fromUtf8(row.data(), qsizetype(row.size())));
    targetList_->clear();
    for (const core::TargetRow& row : core::targetRows(category_))
        targetList_->addItem(QString::fromUtf8(row.text.data(), qsizetype(row.text.size())));
    const char* sourceRow = category_ == Category::Audio ? "formatInAudio"
        : category_ == Category::Video                   ? "formatInVideo"
                                                         : "formatInImage";
    const char* targetRow = category_ == Category::Audio ? "formatOutAudio"
        : category_ == Category::Video                   ? "formatOutVideo"
                                                         : "formatOutImage";
    sourceFilter_->setCurrentIndex(qBound(0, setting(sourceRow, 0), sourceFilter_->count() - 1));
    fillTargetFolders();
    targetList_->setCurrentIndex(qBound(0, setting(targetRow, 0), targetList_->count() - 1));
    updateTargetControls();
}

void MainWindow::switchCategory(Category category)
{
    thumbnails_->stop();
    category_ = category;
    if (categoryTabs_->currentIndex() != tabIndexOf(category)) {
        const QSignalBlocker quiet(categoryTabs_);
        categoryTabs_->setCurrentIndex(tabIndexOf(category));
    }
    selection_->clear();
    files_->clear();
    {
        const QSignalBlocker quiet(resourceFiles_);
        resourceFiles_->clear();
    }
    resourceView_->clear();
    fillCategoryLists();
    commands_->action(command::thumbnails)
        ->setEnabled(category != Category::Audio && category != Category::Text);
    // The view is set again in every category, so that the file list comes back after the
    // resource panes stood in its place.
    setViewMode(showsThumbnails(category) ? viewMode_ : ViewMode::DetailsWithGrid);
}

void MainWindow::setViewMode(ViewMode mode)
{
    thumbnails_->stop();
    if (mode == ViewMode::Thumbnails && !showsThumbnails(category_))
        mode = ViewMode::DetailsWithGrid;
    viewMode_ = mode;
    const bool thumbnails = mode == ViewMode::Thumbnails;
    files_->setThumbnailMode(thumbnails, QPixmap::fromImage(emptyTile(tileStyle_)));
    switch (mode) {
    case ViewMode::DetailsWithGrid:
    case ViewMode::DetailsWithoutGrid:
        details_->setShowGrid(mode == ViewMode::DetailsWithGrid);
        listStack_->setCurrentWidget(details_);
        break;
    case ViewMode::List:
        icons_->setViewMode(QListView::ListMode);
        icons_->setFlow(QListView::TopToBottom);
        icons_->setWrapping(true);
        icons_->setIconSize(QSize(16, 16));
        icons_->setGridSize(QSize());
        listStack_->setCurrentWidget(icons_);
        break;
    case ViewMode::SmallIcons:
        icons_->setViewMode(QListView::ListMode);
        icons_->setFlow(QListView::LeftToRight);
        icons_->setWrapping(true);
        icons_->setIconSize(QSize(16, 16));
        icons_->setGridSize(QSize(180, fontMetrics().height() + 8));
        listStack_->setCurrentWidget(icons_);
        break;
    case ViewMode::LargeIcons:
        icons_->setViewMode(QListView::IconMode);
        icons_->setIconSize(QSize(32, 32));
        icons_->setGridSize(QSize(100, 72));
        icons_->setWordWrap(true);
        listStack_->setCurrentWidget(icons_);
        break;
    case ViewMode::Thumbnails:
        icons_->setViewMode(QListView::IconMode);
        icons_->setIconSize(QSize(tileStyle_.edge(), tileStyle_.edge()));
        icons_->setGridSize(QSize(tileStyle_.size + 40 + 20, tileStyle_.size + 65));
        icons_->setWordWrap(true);
        listStack_->setCurrentWidget(icons_);
        break;
    }
    if (category_ == Category::Resources)
        listStack_->setCurrentIndex(2);
    updateViewMarks();
    showListBackground();
    refresh();
}

void MainWindow::showListBackground()
{
    QPalette palette = QApplication::palette(icons_);
    const core::MainSettings& main = settings_.main;
    const bool thumbnails = viewMode_ == ViewMode::Thumbnails && showsThumbnails(category_);
    QFont captions = QApplication::font(icons_);
    captions.setBold(thumbnails && main.main_text_bold != 0);
    icons_->setFont(captions);
    if (thumbnails) {
        // The background is the texture picture that the settings name, with the captions in
        // their colour; with none named, the colour. A texture that cannot be read leaves the
        // list plain.
        const bool named = main.main_texture != 0 && !main.main_texture_file.empty();
        QImage texture;
        if (named)
            if (auto read = convert::loadRaster(main.main_texture_file))
                texture = toQImage(*read);
        if (!texture.isNull()) {
            palette.setBrush(QPalette::Base, QBrush(texture));
            palette.setColor(QPalette::Text, widgets::fromStored(main.main_text_color));
        } else if (!named && main.main_brush != 0) {
            palette.setColor(QPalette::Base, widgets::fromStored(main.main_brush));
        }
    }
    icons_->setPalette(palette);
}

void MainWindow::updateViewMarks()
{
    const int ids[] = {command::smallIcons, command::largeIcons, command::list,
        command::detailsWithGrid, command::detailsWithoutGrid, command::thumbnails};
    commands_->action(ids[int(viewMode_)])->setChecked(true);
}

void MainWindow::setBrowseRoot(int location)
{
    if (location < 0 || location >= browseLocationNames().size())
        location = 0;
    {
        const QSignalBlocker quiet(browseLocation_);
        browseLocation_->setCurrentIndex(location);
    }
    const QString root = browseRootFolder(location);
    const QModelIndex top = folders_->mapFromSource(folders_->fileSystem().setRootPath(root));
    tree_->setRootIndex(top.parent());
    if (root == QStringLiteral("/")) {
        // The desktop's root: the whole file system, opened at the home folder.
        showInTree(QDir::homePath());
        tree_->expand(folders_->index(QDir::homePath()));
        return;
    }
    tree_->setCurrentIndex(top);
    tree_->expand(top);
}

void MainWindow::selectStartFolder()
{
    // A start folder that is gone is said even when the tree does not walk to it.
    const QString start = startFolder();
    if (settings_.main.open_in_previous_folder != 0)
        showInTree(start);
}

QString MainWindow::startFolder()
{
    // Each category starts in a folder of its own.
    const bool audio = category_ == Category::Audio;
    const bool video = category_ == Category::Video;
    const char* name = audio ? "pathLaunchAudio" : video ? "pathLaunchVideo" : "pathLaunchImages";
    const QString start = QString::fromStdString(mainText(settings_.main, name, ""));
    // The desktop's own folder that the settings name is made when first needed, as a new
    // account has none of them yet.
    if (!start.isEmpty())
        core::preparedFolder(start.toStdString());
    if (!start.isEmpty() && QFileInfo(start).isDir())
        return start;
    // The desktop's own folder stands in for a start folder never chosen; when it is missing
    // too, the home folder is taken without a word.
    const core::UserFolder own = audio ? core::UserFolder::Music
        : video                        ? core::UserFolder::Videos
                                       : core::UserFolder::Pictures;
    if (start.isEmpty() || start.toStdString() == core::userFolder(own).string())
        return QDir::homePath();
    QString fallback = QString::fromStdString(mainText(settings_.main, "installPath", ""));
    if (!QFileInfo(fallback).isDir())
        fallback = QDir::homePath();
    // Said once the window shows: the folder is gone, and where the tree opens instead.
    missingStart_
        = QStringLiteral("Zelmorand 的启动文件夹 %1 不存在!\n\nZelmorand 将从安装文件夹启动: %2")
              .arg(start, fallback);
    return fallback;
}

void MainWindow::connectTreeSelection()
{
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) {
            if (!current.isValid())
                return;
            // Another row chosen while the tree still walks to a folder ends the walk.
            if (!catalogueMode_ && folders_->filePath(current) != pendingFolder_)
                pendingFolder_.clear();
            if (catalogueMode_)
                showCatalogue(current.parent().isValid() ? current.data().toString() : QString());
            else if (folders_->isArchive(current))
                openArchive(current);
            else
                openFolder(toPath(folders_->filePath(current)));
        });
}

void MainWindow::keepCurrentFolderInPlace()
{
    // The file system model inserts, removes and sorts rows as it reads folders and as other
    // programs change them, and the view keeps its offset: rows coming or going above the
    // current folder, in /tmp or the home, would push it out of sight. Where the tree last
    // showed it, it keeps its place; a tree scrolled away from it stays where the user left it.
    const auto restore = [this] {
        if (!currentFolderTop_ || tree_->model() != folders_)
            return;
        const QRect row = tree_->visualRect(tree_->currentIndex());
        if (row.isValid() && row.top() != *currentFolderTop_)
            tree_->verticalScrollBar()->setValue(
                tree_->verticalScrollBar()->value() + row.top() - *currentFolderTop_);
    };
    connect(folders_, &QAbstractItemModel::rowsInserted, this, restore);
    connect(folders_, &QAbstractItemModel::rowsRemoved, this, restore);
    connect(folders_, &QAbstractItemModel::layoutChanged, this, restore);
    tree_->viewport()->installEventFilter(this);
}

void MainWindow::noteCurrentFolderPlace()
{
    currentFolderTop_.reset();
    if (tree_->model() != folders_)
        return;
    const QRect row = tree_->visualRect(tree_->currentIndex());
    if (row.isValid() && row.intersects(tree_->viewport()->rect()))
        currentFolderTop_ = row.top();
}

void MainWindow::openArchive(const QModelIndex& row)
{
    const std::filesystem::path archive = toPath(folders_->filePath(row));
    if (!opensAsFolder(archive))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    statusParts_[0]->setText(QStringLiteral(" 正在读取压缩文件..."));
    statusParts_[0]->repaint();
    auto folder = archives_->open(archive);
    QApplication::restoreOverrideCursor();
    if (!folder) {
        statusParts_[0]->setText(QStringLiteral("  就绪"));
        QMessageBox::critical(
            this, QStringLiteral("打开压缩文件"), widgets::reasonText(folder.error()));
        return;
    }
    folders_->attachArchive(row, *folder);
    openFolder(*folder);
    // Entries refused (a name leaving the archive's folder, a link) or damaged are said once.
    if (!archives_->problems().empty()) {
        QStringList lines;
        for (const std::string& problem : archives_->problems())
            lines << QString::fromStdString(problem);
        QMessageBox::information(this, caption,
            QStringLiteral("%1 中有些文件没有被释放:\n\n%2")
                .arg(toQString(archive.filename()), lines.join(QLatin1Char('\n'))));
    }
}

void MainWindow::showInTree(const QString& folder)
{
    // The model reads folders as they are opened: expand each parent, and show the folder once
    // its parent has been read.
    pendingFolder_ = QDir::cleanPath(folder);
    QString parent = pendingFolder_;
    while (!parent.isEmpty() && parent != QStringLiteral("/")) {
        parent = QFileInfo(parent).path();
        tree_->expand(folders_->index(parent));
    }
    const QModelIndex target = folders_->index(pendingFolder_);
    tree_->setCurrentIndex(target);
    tree_->scrollTo(target, QAbstractItemView::PositionAtCenter);
    openFolder(toPath(pendingFolder_));
}

void MainWindow::openFolder(const std::filesystem::path& folder)
{
    if (folder == currentFolder_ && files_->rowCount() > 0)
        return;
    currentFolder_ = folder;
    refresh();
}

void MainWindow::refresh()
{
    thumbnails_->stop();
    if (catalogueMode_) {
        // A catalogue's list is read again too, so that a moved or deleted file goes from it.
        const QModelIndex current = tree_->currentIndex();
        if (current.isValid() && current.parent().isValid())
            showCatalogue(current.data().toString());
        return;
    }
    if (currentFolder_.empty())
        return;
    statusParts_[0]->setText(QStringLiteral("正在读取..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ListingFilter filter;
    filter.category = category_;
    filter.sourceRow = qMax(0, sourceFilter_->currentIndex());
    filter.test = listsFile_;
    std::vector<FileEntry> entries = listFolder(currentFolder_, filter);
    if (category_ == Category::Resources) {
        const QSignalBlocker quiet(resourceFiles_);
        resourceFiles_->clear();
        resourceView_->clear();
        for (const FileEntry& entry : entries) {
            auto* row = new QListWidgetItem(entry.name);
            row->setData(Qt::UserRole, toQString(entry.path));
            resourceFiles_->addItem(row);
        }
        files_->clear();
    } else {
        files_->setEntries(std::move(entries));
        files_->sortBy(FileListModel::ByName, Qt::AscendingOrder);
    }
    const int count
        = category_ == Category::Resources ? resourceFiles_->count() : files_->rowCount();
    statusParts_[1]->setText(QStringLiteral(" %1 个文件").arg(count));
    statusParts_[2]->setText(toQString(currentFolder_));
    QApplication::restoreOverrideCursor();
    statusParts_[0]->setText(QStringLiteral("  就绪"));
    if (viewMode_ == ViewMode::Thumbnails && showsThumbnails(category_))
        startThumbnails();
}

void MainWindow::offerModule(const std::filesystem::path& path, const MissingModule& module)
{
    // Without a download address the sentence names the module itself; without a file, the
    // module is asked for the format chosen as the source filter.
    const QString where = module.address.isEmpty() ? module.name : module.address;
    const QString file
        = path.empty() ? QString() : QStringLiteral("文件: %1\n\n").arg(toQString(path));
    const QString text = file
        + QStringLiteral("Zelmorand 转换此文件格式需要安装插件。\n\n您可以到 ") + where
        + QStringLiteral(" 寻找。\n单击“确定”立即开始下载。");
    const auto answer = QMessageBox::critical(
        this, caption, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    const QUrl address(module.address);
    if (answer == QMessageBox::Ok && (address.scheme() == "http" || address.scheme() == "https"))
        QDesktopServices::openUrl(address);
}

void MainWindow::sourceFilterChosen()
{
    oneMultiFrameFile_->setChecked(false);
    // A row reads "EXT - description"; the first row, all known formats, needs no helper.
    const QString extension = sourceFilter_->currentText().section(QLatin1Char(' '), 0, 0);
    if (category_ == Category::Images && sourceFilter_->currentIndex() > 0)
        if (auto module
            = missingHelperOfFormat(extension.toLower().toStdString(), settings_.modules))
            offerModule({}, *module);
    refresh();
}

void MainWindow::startThumbnails()
{
    std::vector<std::pair<std::filesystem::path, std::uint64_t>> order;
    for (const FileEntry& entry : files_->entries())
        order.emplace_back(entry.path, entry.size);
    if (order.empty())
        return;
    listingProgress_->setRange(0, int(order.size()));
    listingProgress_->setValue(0);
    listingProgress_->show();
    ThumbnailRules rules;
    // A film always shows a frame: the per-format switches and the size limit are the pictures'.
    const bool films = category_ == Category::Video;
    const core::ThumbnailSwitches switches = settings_.display.forCatalogue();
    if (!films)
        rules.shown = [switches](const std::filesystem::path& path) {
            return core::isThumbnailEnabled(path.extension().string(), switches);
        };
    rules.markExif = setting("show_exif", 0) != 0;
    rules.markIptc = setting("show_iptc", 0) != 0;
    if (setting("video_first_frame", 0) == 0)
        rules.filmPercent = qBound(0, setting("video_percent", 0), 100);
    rules.missingModule = [modules = settings_.modules](const std::filesystem::path& path) {
        return missingModuleOf(path, modules);
    };
    if (!films && setting("do_not_display_if_greater_than", 0) != 0)
        rules.limitKilobytes = std::uint64_t(qMax(0, setting("greater_than", 0)));
    thumbnails_->start(std::move(order), tileStyle_, std::move(rules));
}

void MainWindow::sortList(FileListModel::SortKey key)
{
    files_->sortBy(key, Qt::AscendingOrder);
}

void MainWindow::listActivated(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    if (setting("double_click", 0) != 0) {
        commands_->trigger(command::open);
        return;
    }
    addToSelection(files_->entry(index.row()).path);
}

} // namespace zel::browser
