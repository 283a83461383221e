// The main window's selection and conversion commands: adding files to the selection, the target
// folders and output row, remembering them for the category, the batch effects switch and Convert.

#include "browser/MainWindow.h"

#include "browser/BrowserDialogs.h"
#include "browser/ConversionRun.h"
#include "browser/FileListing.h"
#include "browser/SettingsAccess.h"
#include "browser/WindowText.h"
#include "convert/Conversion.h"
#include "core/formats/TargetTables.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "widgets/ErrorText.h"
#include "widgets/Help.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

namespace zel::browser {

namespace {

convert::Category engineCategory(Category category)
{
    switch (category) {
    case Category::Audio:
        return convert::Category::Audio;
    case Category::Video:
        return convert::Category::Video;
    case Category::Text:
        return convert::Category::Text;
    case Category::Resources:
        return convert::Category::Resources;
    case Category::Images:
        break;
    }
    return convert::Category::Images;
}

} // namespace

void MainWindow::connectSelectionCommands()
{
    commands_->handle(command::addFolder, [this] { addListedFiles(); });
    commands_->handle(command::addFolderTree, [this] { MainWindow::addFolderTree(); });
    commands_->handle(command::addSelected, [this] { addSelectedFiles(); });
    commands_->handle(command::addResources, [this] { addSelectedResources(); });
    commands_->handle(command::clearSelection, [this] { selection_->clear(); });
    commands_->handle(command::removeFromSelection, [this] { removeSelectionRows(); });
    commands_->handle(556, [this] {
        if (category_ == Category::Images)
            settings_.filters = core::FilterSettings{};
    });
    commands_->handle(409, [this] { rememberChoices(true); });
    commands_->handle(410, [this] { rememberChoices(false); });
    commands_->handle(474, [this] {
        rememberChoices(true);
        rememberChoices(false);
    });
    commands_->handle(command::addTargetFolder, [this] { MainWindow::addTargetFolder(); });
    commands_->handle(command::resetTargetFolders, [this] { MainWindow::resetTargetFolders(); });
    if (services_.openFilterSheet)
        commands_->handle(557, [this] {
            if (category_ == Category::Images || category_ == Category::Video)
                commands_->trigger(553);
        });
    if (services_.openFilterSheet)
        commands_->handle(553, [this] {
            services_.openFilterSheet();
            // The sheet turns batch effects on and off itself.
            applyFilters_->setChecked(setting("activate_filters", 0) != 0);
        });
    commands_->handle(command::convert, [this] { MainWindow::convert(); });
    commands_->handle(command::convertFromMenu, [this] { MainWindow::convert(); });
    // The toolbar's filter switch and the check box of the panel say the same.
    commands_->handle(552, [this] { applyFilters_->setChecked(!applyFilters_->isChecked()); });
    connect(applyFilters_, &QCheckBox::toggled, this, [this](bool on) {
        store("activate_filters", on ? 1 : 0);
        showFilterSwitch();
    });
    connect(keepDateTime_, &QCheckBox::toggled, this,
        [this](bool on) { store("keepDateTime", on ? 1 : 0); });
    connect(deleteSources_, &QCheckBox::toggled, this,
        [this](bool on) { store("deleteafterconversion", on ? 1 : 0); });
}

std::vector<std::filesystem::path> MainWindow::selectedListFiles() const
{
    // The icon views select a row's first column only: count each row once, however chosen.
    std::vector<int> rows;
    for (const QModelIndex& index : details_->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<std::filesystem::path> paths;
    for (int row : rows)
        paths.push_back(files_->entry(row).path);
    return paths;
}

void MainWindow::selectListFiles(const std::vector<std::filesystem::path>& paths)
{
    QItemSelectionModel* model = details_->selectionModel();
    model->clearSelection();
    for (const auto& path : paths) {
        const int row = files_->rowOf(path);
        if (row >= 0)
            model->select(
                files_->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

bool MainWindow::addToSelection(const std::filesystem::path& path)
{
    if (selection_->contains(path)) {
        const auto answer = QMessageBox::information(this, caption,
            QStringLiteral("文件 %1 已被选择。\n\n它将不被包含。").arg(toQString(path)),
            QMessageBox::Ok | QMessageBox::Cancel);
        return answer == QMessageBox::Ok;
    }
    selection_->add(path);
    return true;
}

void MainWindow::addListedFiles()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const FileEntry& entry : files_->entries())
        if (!addToSelection(entry.path))
            break;
    QApplication::restoreOverrideCursor();
}

void MainWindow::addSelectedFiles()
{
    const auto paths = selectedListFiles();
    for (auto at = paths.rbegin(); at != paths.rend(); ++at) {
        if (category_ == Category::Video
            && QString::fromStdString(at->extension().string())
                   .startsWith(QLatin1String(".asf"), Qt::CaseInsensitive)) {
            QMessageBox::critical(this, caption,
                QStringLiteral(
                    "微软公司为 ASF 文件格式申请了美国专利，阻止第三方应用程序释放 ASF "
                    "文件中的数据。\n不过您还是可以转换 ASF 的音频部分 (单击“音频”标签)。"));
            return;
        }
        if (!addToSelection(*at))
            return;
    }
}

void MainWindow::addFolderTree()
{
    if (currentFolder_.empty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FolderNotice notice(this);
    notice.show();
    ListingFilter filter;
    filter.category = category_;
    filter.sourceRow = qMax(0, sourceFilter_->currentIndex());
    filter.test = listsFile_;
    bool going = true;
    // Depth first in the order the folders are met; folder links are not followed. Cancel in the
    // notice of a file already chosen, or Escape, stops the walk at every level.
    std::function<void(const std::filesystem::path&)> walk
        = [&](const std::filesystem::path& folder) {
              going = notice.reading(toQString(folder));
              for (const FileEntry& entry : listFolder(folder, filter)) {
                  if (!going)
                      return;
                  going = addToSelection(entry.path) && notice.reading(toQString(folder));
              }
              std::error_code error;
              for (std::filesystem::directory_iterator below(folder, error), end;
                   !error && below != end; below.increment(error)) {
                  if (!going)
                      return;
                  const std::string name = below->path().filename().string();
                  std::error_code kind;
                  if (!name.empty() && name.front() != '.' && below->is_directory(kind)
                      && !below->is_symlink(kind))
                      walk(below->path());
              }
          };
    walk(currentFolder_);
    QApplication::restoreOverrideCursor();
}

void MainWindow::removeSelectionRows()
{
    std::vector<int> rows;
    for (const QModelIndex& index : selectionList_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    selection_->removeRows(rows);
}

void MainWindow::fillTargetFolders()
{
    const QSignalBlocker quiet(targetFolders_);
    while (targetFolders_->count() > 1)
        targetFolders_->removeItem(1);
    const core::TargetFolderList* list = settings_.targetFolders.of(category_);
    if (list == nullptr) {
        targetFolders_->setCurrentIndex(0);
        return;
    }
    for (const std::string& folder : list->folders)
        targetFolders_->addItem(toQString(folder));
    targetFolders_->setCurrentIndex(qBound(0, list->current, targetFolders_->count() - 1));
    keepTargetFolder();
}

void MainWindow::keepTargetFolder()
{
    core::MainSettings& main = settings_.main;
    std::string* folder = category_ == Category::Images ? &main.pathSaveImages
        : category_ == Category::Audio                  ? &main.pathSaveAudio
        : category_ == Category::Video                  ? &main.pathSaveVideo
                                                        : nullptr;
    // The first row stands for each source's own folder, which is no folder of its own.
    if (folder != nullptr && targetFolders_->currentIndex() > 0)
        *folder = toPath(QDir::cleanPath(targetFolders_->currentText())).string();
}

void MainWindow::storeTargetFolders()
{
    core::TargetFolderList* list = settings_.targetFolders.of(category_);
    if (list == nullptr)
        return;
    list->folders.clear();
    for (int row = 1; row < targetFolders_->count(); ++row)
        list->folders.push_back(toPath(targetFolders_->itemText(row)).string());
    list->current = targetFolders_->currentIndex();
    // The list is written at once, as the user changed it.
    const core::SettingsStore store(core::SettingsStore::userFile(),
        std::filesystem::path(mainText(settings_.main, "installPath", "")));
    if (auto saved = store.saveTargetFolders(settings_.targetFolders, category_); !saved)
        QMessageBox::critical(this, caption, widgets::reasonText(saved.error()));
}

void MainWindow::rememberChoices(bool input)
{
    const bool audio = category_ == Category::Audio;
    const bool video = category_ == Category::Video;
    std::string folderName;
    std::string rowName;
    std::string folder;
    int row = 0;
    if (input) {
        folderName = audio ? "pathLaunchAudio" : video ? "pathLaunchVideo" : "pathLaunchImages";
        rowName = audio ? "formatInAudio" : video ? "formatInVideo" : "formatInImage";
        folder = currentFolder_.string();
        row = qMax(0, sourceFilter_->currentIndex());
    } else {
        folderName = audio ? "pathSaveAudio" : video ? "pathSaveVideo" : "pathSaveImages";
        rowName = audio ? "formatOutAudio" : video ? "formatOutVideo" : "formatOutImage";
        // Row 0 stands for the source folder and keeps the stored target folder.
        folder = targetFolders_->currentIndex() > 0 ? toPath(targetFolders_->currentText()).string()
                                                    : mainText(settings_.main, folderName, "");
        row = qMax(0, targetList_->currentIndex());
    }
    setMainText(settings_.main, folderName, folder);
    setMainInteger(settings_.main, rowName, row);
    const core::SettingsStore store(core::SettingsStore::userFile(),
        std::filesystem::path(mainText(settings_.main, "installPath", "")));
    const std::string number = std::to_string(row);
    if (auto saved = store.saveNow("", {{folderName, folder}, {rowName, number}}); !saved)
        QMessageBox::critical(this, caption, widgets::reasonText(saved.error()));
}

void MainWindow::updateTargetControls()
{
    const core::TargetRow* row = core::targetRow(category_, targetList_->currentIndex());
    const bool multiFrame = row != nullptr && row->multiFrame;
    if (!multiFrame)
        oneMultiFrameFile_->setChecked(false);
    oneMultiFrameFile_->setEnabled(multiFrame);
    targetOptions_->setEnabled(
        row != nullptr && row->dialog != core::OptionsDialog::None && services_.openOptions);
}

std::filesystem::path MainWindow::chosenTargetFolder() const
{
    if (targetFolders_->currentIndex() <= 0)
        return {};
    return QDir::cleanPath(targetFolders_->currentText()).toStdString();
}

void MainWindow::addTargetFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("目标文件夹:"));
    if (folder.isEmpty())
        return;
    targetFolders_->addItem(folder);
    targetFolders_->setCurrentIndex(targetFolders_->count() - 1);
    keepTargetFolder();
    storeTargetFolders();
}

void MainWindow::resetTargetFolders()
{
    while (targetFolders_->count() > 1)
        targetFolders_->removeItem(1);
    targetFolders_->setCurrentIndex(0);
    storeTargetFolders();
}

void MainWindow::convert()
{
    // The resources category converts the chosen pictures of the resource view.
    const bool resources = category_ == Category::Resources;
    const std::vector<std::filesystem::path> chosenResources
        = resources ? selectedResources() : std::vector<std::filesystem::path>{};
    if (!resources && selection_->count() == 0)
        addSelectedFiles();
    if (resources ? chosenResources.empty() : selection_->count() == 0) {
        if (QMessageBox::warning(this, caption,
                QStringLiteral("您没有选择要转换的文件。\n文件选择方法:"
                               "\n双击文件名。\n\n单击“取消”打开帮助文件。"),
                QMessageBox::Ok | QMessageBox::Cancel)
            == QMessageBox::Cancel)
            widgets::showHelp(this, widgets::help::conversion);
        return;
    }
    convert::ConversionRequest request;
    request.category = engineCategory(category_);
    request.files = resources ? chosenResources : selection_->shownPaths();
    request.targetRow = qMax(0, targetList_->currentIndex());
    request.settings = settings_;
    if (const core::TargetRow* row = convert::imageTarget(request.targetRow)) {
        request.options = convert::targetOptionsFrom(settings_, *row);
        const bool pictures = request.category == convert::Category::Images
            || request.category == convert::Category::Resources;
        if (pictures && services_.prepareConversion && !services_.prepareConversion(*row, request))
            return;
        // The dialog that prepared the batch stored its choices in the settings: this batch
        // takes them.
        request.settings = settings_;
    }
    request.askIfExists = setting("askIfExists", 1) != 0;
    request.keepDateTime = keepDateTime_->isChecked();
    request.deleteAfter = deleteSources_->isChecked();
    request.recreatePath = convert::recreatesSourcePath(settings_.main, request.category);
    if (!request.oneTargetFile && oneMultiFrameFile_->isChecked()
        && oneMultiFrameFile_->isEnabled()) {
        const auto name = askCombinedName(this);
        if (!name) {
            oneMultiFrameFile_->setChecked(false);
            return;
        }
        request.oneTargetFile = true;
        request.oneTargetName = name->toStdString();
    }
    if (targetFolders_->currentIndex() > 0) {
        const QString folder = QDir::cleanPath(targetFolders_->currentText());
        std::error_code error;
        if (!std::filesystem::is_directory(toPath(folder), error)) {
            if (QMessageBox::question(this, caption,
                    QStringLiteral("找不到 %1。\n您想创建它吗?").arg(core::shownPath(folder)))
                != QMessageBox::Yes)
                return;
            if (auto made = convert::makeTargetFolder(toPath(folder)); !made) {
                QMessageBox::critical(this, caption,
                    widgets::failureText(
                        QStringLiteral("无法创建 %1。").arg(core::shownPath(folder)),
                        made.error()));
                return;
            }
        }
        request.folder = toPath(folder);
    }
    // A resource's own folder is that of the program file that holds it, never the work folder
    // it was taken out into.
    if (resources && request.folder.empty())
        if (const QListWidgetItem* program = resourceFiles_->currentItem())
            request.folder = toPath(program->data(Qt::UserRole).toString()).parent_path();
    thumbnails_->stop();
    const auto offerMissing = [this](const std::filesystem::path& path) {
        const auto module = missingModuleOf(path, settings_.modules);
        if (module)
            offerModule(path, *module);
        return module.has_value();
    };
    const QString report
        = batchReport(runConversion(this, request, services_.askPictureSize, offerMissing));
    if (setting("bip", 0) != 0)
        QApplication::beep();
    if (!resources)
        selection_->clear();
    // Files that could not be converted are said under the error icon, the end of the batch under
    // the information icon.
    if (report == QStringLiteral("完成"))
        QMessageBox::information(this, caption, report);
    else if (!report.isEmpty())
        QMessageBox::critical(this, caption, report);
    refresh();
}

} // namespace zel::browser
