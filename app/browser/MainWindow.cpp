#include "browser/MainWindow.h"

#include "base/ProfileFile.h"
#include "base/SafeFile.h"
#include "browser/ArchiveFolders.h"
#include "browser/BrowserDialogs.h"
#include "browser/Catalogues.h"
#include "browser/ConversionRun.h"
#include "browser/DocumentCommands.h"
#include "browser/FavouritesDialogs.h"
#include "browser/FileDialogs.h"
#include "browser/FileOperations.h"
#include "browser/FindFiles.h"
#include "browser/FolderTree.h"
#include "browser/FolderTreeModel.h"
#include "browser/MenuTables.h"
#include "browser/MetadataExport.h"
#include "browser/PropertiesDialog.h"
#include "browser/PublishingCommands.h"
#include "browser/ResourceExtraction.h"
#include "browser/ScanCommands.h"
#include "browser/SettingsAccess.h"
#include "browser/ToolCommands.h"
#include "convert/Conversion.h"
#include "convert/Loader.h"
#include "core/formats/Catalogue.h"
#include "core/formats/Identify.h"
#include "core/formats/SourceFilters.h"
#include "core/formats/TargetTables.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/UserFolders.h"
#include "desktop/Wallpaper.h"
#include "resources/Icons.h"
#include "viewer/fullscreen/FullScreenView.h"
#include "viewer/hex/HexView.h"
#include "widgets/About.h"
#include "widgets/Help.h"
#include "widgets/MeasuredComboBox.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSysInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace zel::browser {

namespace {

const QString caption = QStringLiteral("Zelmorand");

QString toQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

std::filesystem::path toPath(const QString& text)
{
    return std::filesystem::path(text.toStdString());
}

QToolButton* pictureButton(const char* icon, const QString& tip, int size = 16)
{
    auto* button = new QToolButton;
    button->setIcon(resources::icon(icon));
    button->setIconSize(QSize(size, size));
    button->setToolTip(tip);
    button->setAutoRaise(false);
    return button;
}

} // namespace

MainWindow::MainWindow(core::Settings& settings, BrowserServices services, QWidget* parent)
    : QMainWindow(parent)
    , settings_(settings)
    , services_(std::move(services))
    , commands_(new CommandTable(this))
    , files_(new FileListModel(this))
    , selection_(new Selection(this))
    , thumbnails_(new ThumbnailLoader(this))
{
    setWindowTitle(caption);
    // The identification of the application core, which also asks a file's first bytes.
    auto context = std::make_shared<core::IdentifyContext>(
        core::IdentifyContext::withFilmReader(settings_.modules));
    listsFile_ = [context](const std::filesystem::path& path, Category category) {
        return core::isListed(path, category, *context);
    };

    const int stored = setting("display_liste_as", 5);
    viewMode_ = stored >= 0 && stored <= 5 ? ViewMode(stored) : ViewMode::Thumbnails;
    toolbarType_ = setting("toolbar_type", 2);
    tileStyle_.size = qBound(16, setting("thumbnail_size", 80), 512);
    tileStyle_.top = colourOfStoredValue(setting("thumbnail_from", 0xFFFFFF));
    tileStyle_.bottom = colourOfStoredValue(setting("thumbnail_to", 0x808080));
    files_->setHighlightWebFiles(setting("highlightWebFiles", 0) != 0);

    buildCommands();
    buildMenus();
    setCentralWidget(new QWidget);
    auto* column = new QVBoxLayout(centralWidget());
    column->setContentsMargins(4, 2, 4, 0);
    column->setSpacing(4);
    column->addWidget(buildSettingsBand());
    column->addWidget(buildBrowserBand(), 1);
    connectTreeSelection();
    buildStatusBar();
    connectCommands();
    commands_->disableUnhandled();
    buildToolbar();

    // Escape stops the thumbnails of a listing, wherever the focus is in the window.
    auto* stopTiles = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    stopTiles->setContext(Qt::WindowShortcut);
    connect(stopTiles, &QShortcut::activated, this, [this] { thumbnails_->stop(); });
    connect(thumbnails_, &ThumbnailLoader::tileReady, this,
        [this](const std::filesystem::path& path, const QImage& tile, const QString& tip) {
            files_->setTileOf(path, QPixmap::fromImage(tile), tip);
        });
    connect(thumbnails_, &ThumbnailLoader::progress, this, [this](int done, int total) {
        listingProgress_->setRange(0, total);
        listingProgress_->setValue(done);
    });
    connect(thumbnails_, &ThumbnailLoader::finished, this, [this] {
        listingProgress_->hide();
        statusParts_[0]->setText(QStringLiteral("  就绪"));
    });
    // Asked after the tile is in, outside the loader's delivery; the listing goes on meanwhile.
    connect(thumbnails_, &ThumbnailLoader::moduleMissing, this,
        [this](const std::filesystem::path& path, const MissingModule& module) {
            QTimer::singleShot(0, this, [this, path, module] { offerModule(path, module); });
        });

    category_ = categoryOfLaunchList(setting("launch_liste", 1));
    categoryTabs_->setCurrentIndex(tabIndexOf(category_));
    fillCategoryLists();
    if (!showsThumbnails(category_) && viewMode_ != ViewMode::DetailsWithoutGrid)
        viewMode_ = ViewMode::DetailsWithGrid;
    setViewMode(viewMode_);
    setBrowseRoot(setting("browse_type", 0));
    // The tree has the keys at start, on the start folder.
    tree_->setFocus();
    resize(1000, 700);
    if (setting("maximize", 0) != 0)
        setWindowState(Qt::WindowMaximized);
    setAcceptDrops(true);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (depthChecked_)
        return;
    depthChecked_ = true;
    if (!missingStart_.isEmpty())
        QTimer::singleShot(0, this, [this] {
            QMessageBox::information(this, caption, missingStart_);
            missingStart_.clear();
        });
    const QScreen* shown = screen();
    if (shown != nullptr && shown->depth() < 24)
        QMessageBox::information(this, caption,
            QStringLiteral(
                "您的显示器被设置为 %1 位色。\n默认情况下 Zelmorand 使用的是真彩色 (32 位)。")
                .arg(shown->depth()));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    std::vector<std::filesystem::path> dropped;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            dropped.push_back(toPath(url.toLocalFile()));
    event->acceptProposedAction();
    dropFiles(dropped);
}

void MainWindow::dropFiles(const std::vector<std::filesystem::path>& files)
{
    if (files.empty())
        return;
    if (setting("select_on_drag", 0) != 0) {
        // A file already selected is passed over, whichever button the notice gets.
        for (const auto& file : files)
            if (!selection_->contains(file))
                selection_->add(file);
            else
                addToSelection(file);
        return;
    }
    if (services_.openInViewer)
        services_.openInViewer(files.front());
}

MainWindow::~MainWindow()
{
    thumbnails_->stop();
}

int MainWindow::setting(const char* name, int fallback) const
{
    return mainInteger(settings_.main, name, fallback);
}

void MainWindow::store(const char* name, int value)
{
    setMainInteger(settings_.main, name, value);
}

void MainWindow::storeSettings()
{
    store("display_liste_as", int(viewMode_));
    store("toolbar_type", toolbarType_);
    store("browse_type", browseLocation_->currentIndex());
    store("keepDateTime", keepDateTime_->isChecked() ? 1 : 0);
    store("deleteafterconversion", deleteSources_->isChecked() ? 1 : 0);
    store("activate_filters", applyFilters_->isChecked() ? 1 : 0);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    thumbnails_->stop();
    storeSettings();
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && thumbnails_->running()) {
        thumbnails_->stop();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// ---- the command table and its faces ----

void MainWindow::buildCommands()
{
    std::function<void(const std::vector<MenuEntry>&)> define
        = [&](const std::vector<MenuEntry>& entries) {
              for (const MenuEntry& entry : entries) {
                  if (entry.kind == MenuEntry::Kind::Item)
                      commands_->define(entry.id, QString::fromUtf8(entry.label), entry.icon,
                          QString::fromUtf8(entry.shortcut));
                  define(entry.children);
              }
          };
    for (const MenuBar& popup : mainMenu())
        define(popup.entries);
    for (const auto* table : {&largeToolbar(), &smallToolbar()})
        for (const ToolButton& button : *table)
            if (button.id != 0) {
                QAction* made
                    = commands_->define(button.id, QString::fromUtf8(button.tip), button.icon);
                if (button.checkable)
                    made->setCheckable(true);
            }
    commands_->define(command::convertFromMenu, QStringLiteral("转换(&C)"), "convert");
    commands_->define(command::selectAll, QStringLiteral("全部选择"));
    commands_->define(409, QStringLiteral("将信息存储在内部(&I)"));
    commands_->define(410, QStringLiteral("将信息存储在外部(&O)"));
    commands_->define(474, QStringLiteral("内、外部同时存储信息(&B)"));
    commands_->define(command::addSelected, QStringLiteral("添加到列表"));
    commands_->define(command::addResources, QStringLiteral("选择(&S)"));
    commands_->define(command::remove, QStringLiteral("删除(&D)"), "delete");

    auto* views = new QActionGroup(this);
    for (int id : {command::detailsWithGrid, command::detailsWithoutGrid, command::list,
             command::smallIcons, command::largeIcons, command::thumbnails}) {
        commands_->action(id)->setCheckable(true);
        views->addAction(commands_->action(id));
    }
    auto* toolbars = new QActionGroup(this);
    for (int id : {command::largeToolbar, command::smallToolbar, command::noToolbar}) {
        commands_->action(id)->setCheckable(true);
        toolbars->addAction(commands_->action(id));
    }
}

void MainWindow::buildMenus()
{
    std::function<void(QMenu*, const std::vector<MenuEntry>&)> fill
        = [&](QMenu* menu, const std::vector<MenuEntry>& entries) {
              for (const MenuEntry& entry : entries) {
                  switch (entry.kind) {
                  case MenuEntry::Kind::Item:
                      menu->addAction(commands_->action(entry.id));
                      break;
                  case MenuEntry::Kind::Separator:
                      menu->addSeparator();
                      break;
                  case MenuEntry::Kind::Submenu: {
                      QMenu* below = menu->addMenu(QString::fromUtf8(entry.label));
                      if (entry.icon != nullptr)
                          below->setIcon(resources::icon(entry.icon));
                      fill(below, entry.children);
                      break;
                  }
                  case MenuEntry::Kind::RecentFiles:
                      recentMenu_ = menu->addMenu(QString::fromUtf8(entry.label));
                      fillRecentFiles();
                      break;
                  }
              }
          };
    for (const MenuBar& popup : mainMenu())
        fill(menuBar()->addMenu(QString::fromUtf8(popup.title)), popup.entries);
}

QMenu* MainWindow::contextMenu(const std::vector<MenuEntry>& entries, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    std::function<void(QMenu*, const std::vector<MenuEntry>&)> fill
        = [&](QMenu* into, const std::vector<MenuEntry>& rows) {
              for (const MenuEntry& entry : rows) {
                  if (entry.kind == MenuEntry::Kind::Separator)
                      into->addSeparator();
                  else if (entry.kind == MenuEntry::Kind::Submenu)
                      fill(into->addMenu(QString::fromUtf8(entry.label)), entry.children);
                  else
                      into->addAction(commands_->alias(
                          entry.id, QString::fromUtf8(entry.label), entry.icon, into));
              }
          };
    fill(menu, entries);
    return menu;
}

void MainWindow::buildToolbar()
{
    if (toolbar_ != nullptr) {
        removeToolBar(toolbar_);
        delete toolbar_;
        toolbar_ = nullptr;
    }
    const int type = toolbarType_;
    for (int id : {command::largeToolbar, command::smallToolbar, command::noToolbar})
        commands_->action(id)->setChecked(false);
    commands_
        ->action(type == 2  ? command::largeToolbar
                : type == 1 ? command::smallToolbar
                            : command::noToolbar)
        ->setChecked(true);
    if (type != 1 && type != 2)
        return;
    toolbar_ = new QToolBar(QStringLiteral("工具栏"), this);
    toolbar_->setMovable(false);
    toolbar_->setIconSize(type == 2 ? QSize(32, 32) : QSize(18, 18));
    toolbar_->setToolButtonStyle(type == 2 ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    const bool tips = setting("tooltips", 1) != 0;
    for (const ToolButton& button : type == 2 ? largeToolbar() : smallToolbar()) {
        if (button.id == 0) {
            toolbar_->addSeparator();
            continue;
        }
        QAction* face
            = commands_->alias(button.id, QString::fromUtf8(button.label), button.icon, toolbar_);
        face->setToolTip(tips ? QString::fromUtf8(button.tip) : QString());
        face->setCheckable(button.checkable);
        if (button.id == command::browse)
            face->setChecked(!catalogueMode_);
        if (button.id == command::catalogues)
            face->setChecked(catalogueMode_);
        if (button.id == 552)
            face->setChecked(applyFilters_->isChecked());
        if (button.label[0] == '\0')
            face->setText(QString::fromUtf8(button.tip));
        toolbar_->addAction(face);
        // The arrow beside a drop-down button opens its menu; the button itself its command.
        if (button.dropDown)
            if (auto* shown = qobject_cast<QToolButton*>(toolbar_->widgetForAction(face))) {
                auto* menu = new QMenu(shown);
                const int id = button.id;
                connect(
                    menu, &QMenu::aboutToShow, this, [this, id, menu] { fillDropDown(id, menu); });
                shown->setMenu(menu);
                shown->setPopupMode(QToolButton::MenuButtonPopup);
            }
    }
    addToolBar(Qt::TopToolBarArea, toolbar_);
}

void MainWindow::showFilterSwitch()
{
    for (QAction* face : toolbar_ != nullptr ? toolbar_->actions() : QList<QAction*>{})
        if (face->data().toInt() == 552)
            face->setChecked(applyFilters_->isChecked());
}

void MainWindow::setToolbarType(int type)
{
    toolbarType_ = type;
    buildToolbar();
}

// ---- the settings band ----

QWidget* MainWindow::buildSettingsBand()
{
    auto* band = new QWidget;
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);

    auto* input = new QGroupBox(QStringLiteral("输入设置"));
    auto* inputRows = new QVBoxLayout(input);
    categoryTabs_ = new QTabBar;
    categoryTabs_->setDrawBase(true);
    categoryTabs_->setExpanding(false);
    const char* tabIcons[] = {"picture", "film", "audio", "text", "resources"};
    const char* tabNames[] = {"图像", "视频", "音频", "文本", "资源"};
    for (int tab = 0; tab < 5; ++tab)
        categoryTabs_->addTab(resources::icon(tabIcons[tab]), QString::fromUtf8(tabNames[tab]));
    inputRows->addWidget(categoryTabs_);
    auto* sourceRow = new QHBoxLayout;
    sourceFilter_ = new widgets::MeasuredComboBox;
    sourceFilter_->setToolTip(QStringLiteral("源格式"));
    sourceFilter_->setMinimumWidth(260);
    sourceRow->addWidget(sourceFilter_, 1);
    auto* sourceOptions
        = pictureButton("options", QStringLiteral("输入格式设置。\n定义源文件被转换的方式。"));
    sourceOptions->setEnabled(false);
    sourceRow->addWidget(sourceOptions);
    inputRows->addLayout(sourceRow);
    row->addWidget(input);

    auto* output = new QGroupBox(QStringLiteral("输出设置"));
    auto* grid = new QGridLayout(output);
    targetFolders_ = new QComboBox;
    targetFolders_->setToolTip(QStringLiteral("目标文件夹\n可从列表中选择，也可自己添加"));
    targetFolders_->addItem(QStringLiteral("源文件文件夹"));
    targetFolders_->setMinimumWidth(280);
    grid->addWidget(targetFolders_, 0, 0);
    auto* addFolder = pictureButton("folder-add", QStringLiteral("向列表中添加文件夹"));
    auto* resetFolders = pictureButton("folder-reset", QStringLiteral("复位目标文件夹列表"));
    connect(addFolder, &QToolButton::clicked, this, [this] { addTargetFolder(); });
    connect(resetFolders, &QToolButton::clicked, this, [this] { resetTargetFolders(); });
    auto* folderButtons = new QHBoxLayout;
    folderButtons->addWidget(addFolder);
    folderButtons->addWidget(resetFolders);
    folderButtons->addStretch();
    grid->addLayout(folderButtons, 0, 1);
    targetList_ = new widgets::MeasuredComboBox;
    targetList_->setToolTip(QStringLiteral("输出格式"));
    grid->addWidget(targetList_, 1, 0);
    targetOptions_ = pictureButton(
        "options", QStringLiteral("输出格式设置。\n该按钮在相应格式无设置选项时被禁用。"));
    oneMultiFrameFile_ = pictureButton("multi-frame",
        QStringLiteral(
            "将所选的文件全部置入单个多帧文件中。\n该按钮在当前格式不可应用多帧时被禁用。"));
    oneMultiFrameFile_->setCheckable(true);
    auto* makeDefault = pictureButton("make-default", QStringLiteral("将当前输出格式设为默认。"));
    targetOptions_->setEnabled(false);
    connect(targetOptions_, &QToolButton::clicked, this, [this] {
        if (const core::TargetRow* row = core::targetRow(category_, targetList_->currentIndex()))
            services_.openOptions(row->dialog);
    });
    oneMultiFrameFile_->setEnabled(false);
    makeDefault->setEnabled(false);
    auto* targetButtons = new QHBoxLayout;
    targetButtons->addWidget(targetOptions_);
    targetButtons->addWidget(oneMultiFrameFile_);
    targetButtons->addWidget(makeDefault);
    targetButtons->addStretch();
    grid->addLayout(targetButtons, 1, 1);
    row->addWidget(output);

    convertButton_ = new QToolButton;
    convertButton_->setDefaultAction(commands_->action(command::convert));
    convertButton_->setIconSize(QSize(48, 48));
    convertButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    convertButton_->setToolTip(QStringLiteral("转换已选择的文件"));
    convertButton_->setMinimumSize(64, 64);
    convertButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    row->addWidget(convertButton_);
    row->addStretch();

    connect(categoryTabs_, &QTabBar::currentChanged, this,
        [this](int tab) { switchCategory(categoryOfTab(tab)); });
    connect(sourceFilter_, &QComboBox::activated, this, [this] {
        oneMultiFrameFile_->setChecked(false);
        refresh();
    });
    connect(targetList_, &QComboBox::activated, this, [this] { updateTargetControls(); });
    connect(targetFolders_, &QComboBox::activated, this, [this](int row) {
        if (core::TargetFolderList* list = settings_.targetFolders.of(category_))
            list->current = row;
    });
    return band;
}

// ---- the browser band ----

QWidget* MainWindow::buildBrowserBand()
{
    auto* across = new QSplitter(Qt::Horizontal);
    auto* left = new QSplitter(Qt::Vertical);

    catalogues_ = new QStandardItemModel(this);
    connect(catalogues_, &QStandardItemModel::itemChanged, this,
        [this](QStandardItem* item) { catalogueRenamed(item); });
    folders_ = new FolderTreeModel(this);
    folders_->setArchivesShown(setting("scan_zip", 0) != 0);
    archives_ = std::make_unique<ArchiveFolders>(services_.workFolder);
    tree_ = new QTreeView;
    tree_->setModel(folders_);
    for (int column = 1; column < folders_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->setHeaderHidden(true);
    tree_->setSortingEnabled(true);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { showTreeContextMenu(at); });
    tree_->sortByColumn(0, Qt::AscendingOrder);
    tree_->setToolTip(QStringLiteral("源文件夹"));
    tree_->setMinimumWidth(200);
    // Opening an archive's branch opens the archive, as choosing it does.
    connect(tree_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (!catalogueMode_ && index.model() == folders_ && folders_->isArchive(index))
            tree_->setCurrentIndex(index);
    });
    connect(&folders_->fileSystem(), &QFileSystemModel::directoryLoaded, this,
        [this](const QString& loaded) {
            if (pendingFolder_.isEmpty())
                return;
            const QString inside
                = loaded.endsWith(QLatin1Char('/')) ? loaded : loaded + QLatin1Char('/');
            if (pendingFolder_ != loaded && !pendingFolder_.startsWith(inside))
                return;
            tree_->expand(folders_->index(loaded));
            // Open the next folder on the way, which reads it in turn.
            const QString rest = pendingFolder_.mid(inside.size());
            const QString next = inside + rest.section(QLatin1Char('/'), 0, 0);
            if (pendingFolder_ != loaded && next != pendingFolder_)
                tree_->expand(folders_->index(next));
            const QModelIndex target = folders_->index(pendingFolder_);
            if (target.isValid()) {
                tree_->setCurrentIndex(target);
                QTimer::singleShot(50, tree_, [this, folder = pendingFolder_] {
                    tree_->scrollTo(folders_->index(folder), QAbstractItemView::PositionAtCenter);
                });
            }
            if (QFileInfo(pendingFolder_).path() == loaded || pendingFolder_ == loaded)
                pendingFolder_.clear();
        });
    left->addWidget(tree_);

    panel_ = new QTabWidget;
    selectionList_ = new QTreeView;
    selectionList_->setModel(selection_);
    selectionList_->setRootIsDecorated(false);
    selectionList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    selectionList_->setToolTip(QStringLiteral("要转换的文件"));
    selectionList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(selectionList_, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { showSelectionContextMenu(at); });
    panel_->addTab(selectionList_, QStringLiteral("文件"));

    auto* browsePage = new QWidget;
    auto* browseRows = new QVBoxLayout(browsePage);
    browseRows->addWidget(new QLabel(QStringLiteral("浏览位置:")));
    browseLocation_ = new QComboBox;
    browseLocation_->addItems(browseLocationNames());
    browseRows->addWidget(browseLocation_);
    browseRows->addStretch();
    panel_->addTab(browsePage, QStringLiteral("浏览"));
    connect(browseLocation_, &QComboBox::activated, this, [this](int row) { setBrowseRoot(row); });

    auto* otherPage = new QWidget;
    auto* otherRows = new QVBoxLayout(otherPage);
    keepDateTime_ = new QCheckBox(QStringLiteral("维持原日期/时间属性"));
    deleteSources_ = new QCheckBox(QStringLiteral("删除源文件"));
    applyFilters_ = new QCheckBox(QStringLiteral("对图像应用滤镜"));
    keepDateTime_->setChecked(setting("keepDateTime", 0) != 0);
    deleteSources_->setChecked(setting("deleteafterconversion", 0) != 0);
    applyFilters_->setChecked(setting("activate_filters", 0) != 0);
    otherRows->addWidget(keepDateTime_);
    otherRows->addWidget(deleteSources_);
    otherRows->addWidget(applyFilters_);
    otherRows->addStretch();
    panel_->addTab(otherPage, QStringLiteral("其他"));
    left->addWidget(panel_);
    left->setStretchFactor(0, 3);
    left->setStretchFactor(1, 2);
    across->addWidget(left);

    listStack_ = new QStackedWidget;
    details_ = new QTableView;
    details_->setModel(files_);
    details_->verticalHeader()->hide();
    details_->setSelectionBehavior(QAbstractItemView::SelectRows);
    details_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    details_->setSortingEnabled(true);
    details_->horizontalHeader()->setSortIndicatorShown(false);
    details_->horizontalHeader()->setSectionsMovable(true);
    details_->horizontalHeader()->setHighlightSections(false);
    details_->setWordWrap(false);
    details_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    const int widths[] = {200, 158, 100, 130, 200};
    for (int column = 0; column < FileListModel::ColumnCount; ++column)
        details_->setColumnWidth(column, widths[column]);
    details_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    icons_ = new QListView;
    icons_->setModel(files_);
    icons_->setSelectionModel(details_->selectionModel());
    icons_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    icons_->setResizeMode(QListView::Adjust);
    icons_->setUniformItemSizes(true);
    icons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (QAbstractItemView* view :
        {static_cast<QAbstractItemView*>(details_), static_cast<QAbstractItemView*>(icons_)}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showListContextMenu(at); });
        connect(view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { listActivated(index); });
    }
    listStack_->addWidget(details_);
    listStack_->addWidget(icons_);

    auto* resources = new QWidget;
    auto* resourceRows = new QHBoxLayout(resources);
    resourceRows->setContentsMargins(0, 0, 0, 0);
    auto* resourceLeft = new QVBoxLayout;
    resourceKind_ = new QComboBox;
    resourceKind_->addItems({QStringLiteral("位图"), QStringLiteral("指针"), QStringLiteral("图标"),
        QStringLiteral("Jpeg"), QStringLiteral("Png"), QStringLiteral("Gif")});
    resourceLeft->addWidget(resourceKind_);
    resourceFiles_ = new QListWidget;
    resourceFiles_->setSortingEnabled(true);
    resourceLeft->addWidget(resourceFiles_);
    resourceRows->addLayout(resourceLeft, 1);
    resourceView_ = new QListWidget;
    resourceView_->setViewMode(QListView::IconMode);
    resourceView_->setResizeMode(QListView::Adjust);
    resourceView_->setMovement(QListView::Static);
    resourceView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    resourceView_->setIconSize(QSize(tileStyle_.edge(), tileStyle_.edge()));
    resourceView_->setGridSize(QSize(tileStyle_.size + 60, tileStyle_.size + 65));
    resourceView_->setWordWrap(true);
    resourceView_->setContextMenuPolicy(Qt::CustomContextMenu);
    resourceRows->addWidget(resourceView_, 3);
    listStack_->addWidget(resources);
    connect(resourceFiles_, &QListWidget::currentRowChanged, this, [this] { showResources(); });
    connect(resourceKind_, &QComboBox::activated, this, [this] { showResources(); });
    connect(resourceView_, &QListWidget::itemDoubleClicked, this,
        [this] { commands_->trigger(command::addResources); });
    connect(resourceView_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (resourceView_->itemAt(at) == nullptr)
            return;
        static const std::vector<MenuEntry> entries{
            {MenuEntry::Kind::Item, command::open, "打开(&O)", "open"},
            {MenuEntry::Kind::Item, command::addResources, "选择(&S)"},
            {MenuEntry::Kind::Separator},
            {MenuEntry::Kind::Item, command::convertFromMenu, "转换选择的图像(&V)", "convert"},
            {MenuEntry::Kind::Separator},
            {MenuEntry::Kind::Item, 431, "全屏幕(&F)"},
            {MenuEntry::Kind::Separator},
            {MenuEntry::Kind::Item, 527, "设置为墙纸(&U)"},
        };
        contextMenu(entries, this)->popup(resourceView_->viewport()->mapToGlobal(at));
    });

    across->addWidget(listStack_);
    across->setStretchFactor(0, 0);
    across->setStretchFactor(1, 1);
    across->setSizes({260, 740});
    return across;
}

void MainWindow::buildStatusBar()
{
    for (auto& part : statusParts_) {
        part = new QLabel;
        statusBar()->addWidget(part, part == statusParts_[2] ? 1 : 0);
    }
    statusParts_[0]->setText(QStringLiteral("  就绪"));
    statusParts_[0]->setMinimumWidth(150);
    statusParts_[1]->setMinimumWidth(200);
    listingProgress_ = new QProgressBar;
    listingProgress_->setMaximumWidth(200);
    listingProgress_->setMaximumHeight(14);
    listingProgress_->setTextVisible(false);
    listingProgress_->hide();
    statusBar()->addPermanentWidget(listingProgress_);
}

// ---- categories, views, the tree ----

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
        targetFolders_->addItem(QString::fromStdString(folder));
    targetFolders_->setCurrentIndex(qBound(0, list->current, targetFolders_->count() - 1));
}

void MainWindow::storeTargetFolders()
{
    core::TargetFolderList* list = settings_.targetFolders.of(category_);
    if (list == nullptr)
        return;
    list->folders.clear();
    for (int row = 1; row < targetFolders_->count(); ++row)
        list->folders.push_back(targetFolders_->itemText(row).toStdString());
    list->current = targetFolders_->currentIndex();
    // The list is written at once, as the user changed it.
    const core::SettingsStore store(core::SettingsStore::userFile(),
        std::filesystem::path(mainText(settings_.main, "installPath", "")));
    if (auto saved = store.saveTargetFolders(settings_.targetFolders, category_); !saved)
        QMessageBox::warning(this, caption, QString::fromStdString(saved.message()));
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
        folder = targetFolders_->currentIndex() > 0 ? targetFolders_->currentText().toStdString()
                                                    : mainText(settings_.main, folderName, "");
        row = qMax(0, targetList_->currentIndex());
    }
    setMainText(settings_.main, folderName, folder);
    setMainInteger(settings_.main, rowName, row);
    const core::SettingsStore store(core::SettingsStore::userFile(),
        std::filesystem::path(mainText(settings_.main, "installPath", "")));
    const std::string number = std::to_string(row);
    if (auto saved = store.saveNow("", {{folderName, folder}, {rowName, number}}); !saved)
        QMessageBox::warning(this, caption, QString::fromStdString(saved.message()));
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
    if (!showsThumbnails(category))
        setViewMode(ViewMode::DetailsWithGrid);
    else
        refresh();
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
    refresh();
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
    if (location == 0) {
        tree_->setRootIndex(folders_->index(QStringLiteral("/")).parent());
        showInTree(startFolder());
    } else {
        tree_->setRootIndex(top.parent());
        tree_->setCurrentIndex(top);
        tree_->expand(top);
    }
}

QString MainWindow::startFolder()
{
    // Each category starts in a folder of its own.
    const bool audio = category_ == Category::Audio;
    const bool video = category_ == Category::Video;
    const char* name = audio ? "pathLaunchAudio" : video ? "pathLaunchVideo" : "pathLaunchImages";
    const QString start = QString::fromStdString(mainText(settings_.main, name, ""));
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

void MainWindow::openArchive(const QModelIndex& row)
{
    const std::filesystem::path archive = toPath(folders_->filePath(row));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    statusParts_[0]->setText(QStringLiteral(" 正在读取压缩文件..."));
    statusParts_[0]->repaint();
    auto folder = archives_->open(archive);
    QApplication::restoreOverrideCursor();
    if (!folder) {
        statusParts_[0]->setText(QStringLiteral("  就绪"));
        QMessageBox::warning(
            this, QStringLiteral("打开压缩文件"), QString::fromStdString(folder.message()));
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

void MainWindow::setCatalogueMode(bool on)
{
    thumbnails_->stop();
    catalogueMode_ = on;
    files_->clear();
    statusParts_[1]->setText(QStringLiteral(" %1 个文件").arg(0));
    statusParts_[2]->clear();
    for (QAction* face : toolbar_ != nullptr ? toolbar_->actions() : QList<QAction*>{}) {
        if (face->data().toInt() == command::catalogues)
            face->setChecked(on);
        if (face->data().toInt() == command::browse)
            face->setChecked(!on);
    }
    if (on) {
        fillCatalogueTree();
        tree_->setModel(catalogues_);
        tree_->setEditTriggers(QAbstractItemView::EditKeyPressed);
        tree_->expandAll();
        currentFolder_.clear();
    } else {
        tree_->setModel(folders_);
        for (int column = 1; column < folders_->columnCount(); ++column)
            tree_->hideColumn(column);
        tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        currentFolder_.clear();
        setBrowseRoot(browseLocation_->currentIndex());
    }
    connectTreeSelection();
}

void MainWindow::fillCatalogueTree()
{
    const QSignalBlocker quiet(catalogues_);
    catalogues_->clear();
    auto* root = new QStandardItem(resources::icon("catalogue"), QStringLiteral("目录册"));
    root->setEditable(false);
    for (const std::string& name : listCatalogues(cataloguesFolder())) {
        auto* item = new QStandardItem(resources::icon("catalogue"), QString::fromStdString(name));
        item->setData(QString::fromStdString(name), Qt::UserRole);
        root->appendRow(item);
    }
    catalogues_->appendRow(root);
}

void MainWindow::catalogueRenamed(QStandardItem* item)
{
    const QString before = item->data(Qt::UserRole).toString();
    const QString after = item->text().trimmed();
    if (after == before)
        return;
    const Status done = before.isEmpty()
        ? createCatalogue(cataloguesFolder(), after.toStdString())
        : renameCatalogue(cataloguesFolder(), before.toStdString(), after.toStdString());
    if (!done) {
        QMessageBox::critical(this, caption, QString::fromStdString(done.message()));
        const QSignalBlocker quiet(catalogues_);
        if (before.isEmpty())
            item->parent()->removeRow(item->row());
        else
            item->setText(before);
        return;
    }
    const QSignalBlocker quiet(catalogues_);
    item->setData(after, Qt::UserRole);
    item->setText(after);
    if (item->parent() != nullptr)
        item->parent()->sortChildren(0);
}

void MainWindow::showCatalogue(const QString& name)
{
    thumbnails_->stop();
    std::vector<FileEntry> entries;
    if (!name.isEmpty())
        for (const auto& path :
            readCatalogue(catalogueFile(cataloguesFolder(), name.toStdString())))
            if (auto entry = describeFile(path))
                entries.push_back(std::move(*entry));
    files_->setEntries(std::move(entries));
    statusParts_[1]->setText(QStringLiteral(" %1 个文件").arg(files_->rowCount()));
    statusParts_[2]->setText(name);
    if (viewMode_ == ViewMode::Thumbnails)
        startThumbnails();
}

void MainWindow::newCatalogue()
{
    if (!catalogueMode_)
        return;
    QStandardItem* root = catalogues_->item(0);
    auto* item = new QStandardItem(resources::icon("catalogue"), QString());
    item->setData(QString(), Qt::UserRole);
    {
        const QSignalBlocker quiet(catalogues_);
        root->appendRow(item);
    }
    tree_->expand(root->index());
    tree_->setCurrentIndex(item->index());
    tree_->edit(item->index());
}

void MainWindow::removeCatalogue()
{
    const QModelIndex current = tree_->currentIndex();
    if (!catalogueMode_ || !current.isValid() || !current.parent().isValid())
        return;
    const QString name = current.data().toString();
    if (QMessageBox::warning(this, caption, QStringLiteral("您真的想要删除“%1”类别吗?").arg(name),
            QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::No)
        return;
    if (auto removed = deleteCatalogue(cataloguesFolder(), name.toStdString()); !removed) {
        QMessageBox::critical(this, caption, QString::fromStdString(removed.message()));
        return;
    }
    catalogues_->itemFromIndex(current.parent())->removeRow(current.row());
    files_->clear();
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
    // Without a download address the sentence names the module itself.
    const QString where = module.address.isEmpty() ? module.name : module.address;
    const QString text
        = QStringLiteral("文件: %1\n\nZelmorand 转换此文件格式需要安装插件。\n\n您可以到 ")
              .arg(toQString(path))
        + where + QStringLiteral(" 寻找。\n单击“确定”立即开始下载。");
    const auto answer = QMessageBox::critical(
        this, caption, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    const QUrl address(module.address);
    if (answer == QMessageBox::Ok && (address.scheme() == "http" || address.scheme() == "https"))
        QDesktopServices::openUrl(address);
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
    const core::ThumbnailSwitches switches = settings_.display.forCatalogue();
    rules.shown = [switches](const std::filesystem::path& path) {
        return core::isThumbnailEnabled(path.extension().string(), switches);
    };
    rules.markExif = setting("show_exif", 0) != 0;
    rules.markIptc = setting("show_iptc", 0) != 0;
    rules.missingModule = [modules = settings_.modules](const std::filesystem::path& path) {
        return missingModuleOf(path, modules);
    };
    if (setting("do_not_display_if_greater_than", 0) != 0)
        rules.limitKilobytes = std::uint64_t(qMax(0, setting("greater_than", 0)));
    thumbnails_->start(std::move(order), tileStyle_, std::move(rules));
}

void MainWindow::sortList(FileListModel::SortKey key)
{
    files_->sortBy(key, Qt::AscendingOrder);
}

// ---- the file list ----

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

void MainWindow::showListContextMenu(const QPoint& at)
{
    auto* view = qobject_cast<QAbstractItemView*>(sender());
    if (view == nullptr || !view->indexAt(at).isValid())
        return;
    const std::vector<MenuEntry>* entries = nullptr;
    switch (category_) {
    case Category::Audio:
        entries = &audioContextMenu();
        break;
    case Category::Video:
        entries = &videoContextMenu();
        break;
    case Category::Text:
        entries = &textContextMenu();
        break;
    case Category::Images: {
        // A picture whose format shows no thumbnail gets the menu of a plain file.
        const auto& file = files_->entry(view->indexAt(at).row()).path;
        const bool thumbnail
            = core::isThumbnailEnabled(file.extension().string(), settings_.display.forCatalogue());
        entries = thumbnail ? &imageContextMenu() : &plainImageContextMenu();
        break;
    }
    case Category::Resources:
        return;
    }
    contextMenu(*entries, this)->popup(view->viewport()->mapToGlobal(at));
}

void MainWindow::showSelectionContextMenu(const QPoint& at)
{
    if (!selectionList_->indexAt(at).isValid())
        return;
    contextMenu(selectionContextMenu(), this)->popup(selectionList_->viewport()->mapToGlobal(at));
}

// ---- the selection ----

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
    ListingFilter filter;
    filter.category = category_;
    filter.sourceRow = qMax(0, sourceFilter_->currentIndex());
    filter.test = listsFile_;
    bool going = true;
    // Depth first in the order the folders are met; folder links are not followed.
    std::function<void(const std::filesystem::path&)> walk
        = [&](const std::filesystem::path& folder) {
              statusParts_[2]->setText(toQString(folder));
              for (const FileEntry& entry : listFolder(folder, filter)) {
                  if (!going)
                      return;
                  going = addToSelection(entry.path);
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
    statusParts_[2]->setText(toQString(currentFolder_));
    QApplication::restoreOverrideCursor();
}

void MainWindow::removeSelectionRows()
{
    std::vector<int> rows;
    for (const QModelIndex& index : selectionList_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    selection_->removeRows(rows);
}

// ---- commands ----

void MainWindow::connectCommands()
{
    connectPublishingCommands(*this, settings_, services_.workFolder);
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
    commands_->handle(command::addFolder, [this] { addListedFiles(); });
    commands_->handle(command::addFolderTree, [this] { MainWindow::addFolderTree(); });
    commands_->handle(command::addSelected, [this] { addSelectedFiles(); });
    commands_->handle(command::addResources, [this] { addSelectedResources(); });
    commands_->handle(command::clearSelection, [this] { selection_->clear(); });
    commands_->handle(command::removeFromSelection, [this] { removeSelectionRows(); });
    commands_->handle(command::selectAll, [this] { details_->selectAll(); });
    commands_->handle(command::largeToolbar, [this] { setToolbarType(2); });
    commands_->handle(command::smallToolbar, [this] { setToolbarType(1); });
    commands_->handle(command::noToolbar, [this] { setToolbarType(0); });
    commands_->handle(command::browse, [this] { setCatalogueMode(false); });
    commands_->handle(command::catalogues, [this] { setCatalogueMode(true); });
    commands_->handle(612, [this] { newCatalogue(); });
    commands_->handle(613, [this] {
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
    commands_->handle(368, [this] { showDropDown(368); });
    commands_->handle(651, [this] { searchDescriptions(); });
    commands_->handle(264, [this] {
        QStringList types;
        for (int row = 0; row < sourceFilter_->count(); ++row)
            types << sourceFilter_->itemText(row);
        FindFilesDialog dialog(
            types, currentFolder_,
            [this](const std::filesystem::path& path) { return addToSelection(path); }, this);
        dialog.exec();
        refresh();
    });
    commands_->handle(606, [this] { newFolder(); });
    for (const auto& [id, kind] :
        {std::pair{602, MetadataKind::Exif}, std::pair{603, MetadataKind::Iptc}})
        commands_->handle(id, [this, kind] {
            if (currentFolder_.empty())
                return;
            const std::filesystem::path reports = targetFolders_->currentIndex() > 0
                ? toPath(QDir::cleanPath(targetFolders_->currentText()))
                : currentFolder_;
            MetadataExportDialog dialog(kind, currentFolder_, reports, this);
            dialog.exec();
        });
    commands_->handle(809, [this] { rereadTreeFolder(); });
    commands_->handle(534, [this] { tree_->expand(tree_->currentIndex()); });
    commands_->handle(563, [this] { tree_->collapse(tree_->currentIndex()); });
    commands_->handle(command::makeFileList, [this] { writeFileListText(); });
    commands_->handle(298, [this] { writePlaylist(); });
    commands_->handle(432, [this] { copyPictureToClipboard(); });
    commands_->handle(526, [this] { setWallpaper(desktop::WallpaperStyle::Tile); });
    commands_->handle(527, [this] { setWallpaper(desktop::WallpaperStyle::Centre); });
    commands_->handle(591, [this] { setWallpaper(desktop::WallpaperStyle::Stretch); });
    commands_->handle(592, [this] {
        if (auto restored = wallpaper().restorePrevious(); !restored)
            QMessageBox::critical(this, caption, QString::fromStdString(restored.message()));
    });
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
        if (!viewer::showHexView(toQString(paths.front()), this))
            QMessageBox::critical(
                this, caption, QStringLiteral("无法读取文件 %1。").arg(toQString(paths.front())));
    });
    commands_->handle(command::about, [this] { MainWindow::about(); });
    commands_->handle(command::addTargetFolder, [this] { MainWindow::addTargetFolder(); });
    commands_->handle(command::resetTargetFolders, [this] { MainWindow::resetTargetFolders(); });
    if (services_.openInViewer)
        commands_->handle(command::open, [this] { openFocusedFile(); });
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
    if (services_.openSettings)
        commands_->handle(108, [this] { services_.openSettings(); });
    if (services_.openAudioSettings)
        commands_->handle(532, [this] { services_.openAudioSettings(); });
    commands_->handle(command::convert, [this] { MainWindow::convert(); });
    commands_->handle(command::convertFromMenu, [this] { MainWindow::convert(); });
    connectDocumentCommands(*this, settings_, services_);
    connectScanCommands(*commands_, this, services_.openInViewer);
    connectToolCommands(*this, settings_, services_);
    // The toolbar's filter switch and the check box of the panel say the same.
    commands_->handle(552, [this] { applyFilters_->setChecked(!applyFilters_->isChecked()); });
    connect(applyFilters_, &QCheckBox::toggled, this, [this](bool on) {
        store("activate_filters", on ? 1 : 0);
        showFilterSwitch();
    });
    commands_->handle(785, [this] { showDropDown(785); });
    commands_->handle(431, [this] { showChosenFullScreen(); });
    connect(keepDateTime_, &QCheckBox::toggled, this,
        [this](bool on) { store("keepDateTime", on ? 1 : 0); });
    connect(deleteSources_, &QCheckBox::toggled, this,
        [this](bool on) { store("deleteafterconversion", on ? 1 : 0); });
    connect(applyFilters_, &QCheckBox::toggled, this,
        [this](bool on) { store("activate_filters", on ? 1 : 0); });
}

void MainWindow::openFocusedFile()
{
    if (category_ == Category::Resources) {
        const auto chosen = selectedResources();
        if (!chosen.empty())
            services_.openInViewer(chosen.front());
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
        if (path.empty())
            break;
        auto* entry = recentMenu_->addAction(QString::fromStdString(path));
        connect(entry, &QAction::triggered, this, [this, path] {
            if (services_.openInViewer)
                services_.openInViewer(path);
        });
        entry->setEnabled(bool(services_.openInViewer));
    }
    recentMenu_->setEnabled(!recentMenu_->isEmpty());
}

void MainWindow::rememberRecentFile(const std::filesystem::path& file)
{
    const auto store = recentFilesPath();
    auto profile = ProfileFile::load(store);
    if (!profile)
        return;
    const std::string section = "MRU 文件";
    for (int key = 9; key >= 0; --key) {
        const std::string value = profile->text(section, std::to_string(key), "");
        if (!value.empty())
            profile->set(section, std::to_string(key + 1), value);
    }
    profile->set(section, "0", file.string());
    (void)profile->save(store);
    fillRecentFiles();
}

std::filesystem::path MainWindow::chosenTargetFolder() const
{
    if (targetFolders_->currentIndex() <= 0)
        return {};
    return QDir::cleanPath(targetFolders_->currentText()).toStdString();
}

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
        if (const QString failure = dialog.store(); !failure.isEmpty())
            QMessageBox::critical(this, caption, failure);
    }
}

void MainWindow::fillDropDown(int id, QMenu* menu)
{
    menu->clear();
    auto add = [&](int command, const char* label, const char* icon = nullptr) {
        menu->addAction(commands_->alias(command, QString::fromUtf8(label), icon, menu));
    };
    if (id == 567) {
        add(304, "将当前文件夹添加到收藏夹(&A)");
        add(303, "编辑收藏夹(&E)");
        menu->addSeparator();
        for (const core::FavoriteEntry& entry : settings_.favorites.entries) {
            auto* go
                = menu->addAction(resources::icon("browse"), QString::fromStdString(entry.name));
            go->setToolTip(QString::fromStdString(entry.folder));
            const QString folder = QString::fromStdString(entry.folder);
            connect(go, &QAction::triggered, this, [this, folder] { showInTree(folder); });
        }
    } else if (id == 408) {
        add(409, "将信息存储在内部(&I)");
        add(410, "将信息存储在外部(&O)");
        menu->addSeparator();
        add(474, "内、外部同时存储信息(&B)");
    } else if (id == 486) {
        add(command::detailsWithGrid, "详细资料 (带网格)");
        add(command::detailsWithoutGrid, "详细资料 (无网格)");
        menu->addSeparator();
        add(command::list, "列表");
        menu->addSeparator();
        add(command::smallIcons, "小图标");
        add(command::largeIcons, "大图标");
        menu->addSeparator();
        add(command::thumbnails, "缩略图");
    } else if (id == 785) {
        add(618, "选择源...");
        menu->addSeparator();
        add(784, "扫描...", "scan");
    } else if (id == 553) {
        add(557, "显示并设置滤镜");
        menu->addSeparator();
        add(556, "复位所有滤镜");
    } else if (id == 113) {
        add(1629, "为什么不显示缩略图?(&W)");
        menu->addSeparator();
        add(1628, "帮助(&H)...", "help");
    } else if (id == 368) {
        add(command::copyTo, "复制到...", "copy-to");
        add(command::moveTo, "移动到...", "move-to");
        add(command::rename, "重命名...", "rename");
    }
}

void MainWindow::showDropDown(int id)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillDropDown(id, menu);
    QWidget* button = toolbar_ != nullptr ? toolbar_->widgetForAction([&]() -> QAction* {
        for (QAction* face : toolbar_->actions())
            if (face->data().toInt() == id)
                return face;
        return nullptr;
    }())
                                          : nullptr;
    menu->popup(
        button != nullptr ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos());
}

void MainWindow::showTreeContextMenu(const QPoint& at)
{
    const QModelIndex under = tree_->indexAt(at);
    if (!under.isValid())
        return;
    if (catalogueMode_) {
        std::vector<MenuEntry> entries;
        if (!under.parent().isValid())
            entries = {{MenuEntry::Kind::Item, 612, "新建目录册"}, {MenuEntry::Kind::Separator}};
        else
            entries = {{MenuEntry::Kind::Item, 613, "重命名该目录册"}, {MenuEntry::Kind::Separator},
                {MenuEntry::Kind::Item, 614, "删除该目录册"}};
        tree_->setCurrentIndex(under);
        contextMenu(entries, this)->popup(tree_->viewport()->mapToGlobal(at));
        return;
    }
    static const std::vector<MenuEntry> entries{
        {MenuEntry::Kind::Item, 809, "刷新(&R)"},
        {MenuEntry::Kind::Separator},
        {MenuEntry::Kind::Item, 563, "折叠(&C)"},
        {MenuEntry::Kind::Item, 534, "展开(&E)"},
        {MenuEntry::Kind::Separator},
        {MenuEntry::Kind::Item, 304, "添加到收藏夹(&F)", "favourites"},
        {MenuEntry::Kind::Separator},
        {MenuEntry::Kind::Item, 606, "新建文件夹...", "folder-add"},
        {MenuEntry::Kind::Separator},
        {MenuEntry::Kind::Item, 602, "将 EXIF 信息释放为文本文件"},
        {MenuEntry::Kind::Item, 603, "将 IPTC 信息释放为文本文件"},
    };
    contextMenu(entries, this)->popup(tree_->viewport()->mapToGlobal(at));
}

void MainWindow::writeFileListText()
{
    const QString folder = targetFolders_->currentIndex() > 0
        ? QDir::cleanPath(targetFolders_->currentText())
        : toQString(currentFolder_);
    const QString file = QDir(folder).filePath(QStringLiteral("zelm.txt"));
    QString text
        = QStringLiteral("文件夹:  ") + toQString(currentFolder_) + QStringLiteral("\r\n\r\n");
    for (const FileEntry& entry : files_->entries()) {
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
        QMessageBox::critical(this, caption, QString::fromStdString(written.message()));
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
        QMessageBox::critical(this, caption, QString::fromStdString(written.message()));
        return;
    }
    refresh();
}

desktop::Wallpaper MainWindow::wallpaper() const
{
    return desktop::Wallpaper(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
}

void MainWindow::setWallpaper(desktop::WallpaperStyle style)
{
    const auto paths = category_ == Category::Resources ? selectedResources() : selectedListFiles();
    if (paths.empty())
        return;
    desktop::Wallpaper desktopWallpaper = wallpaper();
    const auto file = desktopWallpaper.nextPictureFile(".png");
    auto picture = convert::loadPicture(paths.front());
    Status written = picture ? Status(ok()) : Status(fail(picture.message()));
    if (picture) {
        magick::WriteOptions options;
        options.coder = "PNG";
        options.allFrames = false;
        written = picture->image.writeFile(file, options);
    }
    if (written)
        written = desktopWallpaper.set(file, style);
    if (!written)
        QMessageBox::critical(this, caption, QString::fromStdString(written.message()));
}

// The first chosen file of the list as a picture; a null picture when none is chosen or it
// cannot be read.
QImage MainWindow::chosenPicture() const
{
    const auto paths = selectedListFiles();
    if (paths.empty())
        return {};
    auto picture = convert::loadRaster(paths.front());
    if (!picture)
        return {};
    QImage image(picture->width(), picture->height(), QImage::Format_RGBA8888);
    for (int y = 0; y < picture->height(); ++y) {
        const auto row = picture->row(y);
        std::copy(row.begin(), row.end(), image.scanLine(y));
    }
    return image;
}

// The first chosen file over the whole screen until a key is pressed; nothing in the resources
// category, or when the picture cannot be read.
void MainWindow::showChosenFullScreen()
{
    if (category_ == Category::Resources)
        return;
    if (const QImage image = chosenPicture(); !image.isNull())
        viewer::showPictureFullScreen(image, this);
}

void MainWindow::copyPictureToClipboard()
{
    if (const QImage image = chosenPicture(); !image.isNull())
        QApplication::clipboard()->setImage(image);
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
    for (auto at = paths.rbegin(); at != paths.rend(); ++at)
        text += QStringLiteral("\r\n") + QString::fromStdString(at->filename().string());
    QApplication::clipboard()->setText(text.left(15000));
}

void MainWindow::deleteFiles()
{
    if (!haveSelectedFiles(QStringLiteral("没有被选择的文件。")))
        return;
    const auto paths = selectedListFiles();
    const QString question = paths.size() == 1
        ? QStringLiteral("您确实要删除这 %1 个文件吗?").arg(1)
        : QStringLiteral("您确实要删除这 %1 个文件吗?").arg(paths.size());
    if (QMessageBox::question(this, caption, question) != QMessageBox::Yes)
        return;
    // The first file that cannot be deleted stops the run; the others stay.
    for (const auto& path : paths) {
        if (auto removed = removeFile(path); !removed) {
            refresh();
            QMessageBox::information(this, caption, QString::fromStdString(removed.message()));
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
    int choice = setting("ask_copyto", 0);
    CopyMoveDialog dialog(move, selectedListFiles(), choice, this);
    if (dialog.exec() == QDialog::Accepted) {
        store("ask_copyto", choice);
        // A move leaves the list stale: read it again.
        refresh();
    }
}

void MainWindow::renameFile()
{
    if (!haveSelectedFiles(
            QStringLiteral("没有被选择的文件。\n请在重命名一个或多个文件前选择要进行操作的文件。")))
        return;
    int choice = setting("ask_copyto", 0);
    RenameDialog dialog(selectedListFiles(), choice, this);
    dialog.exec();
    store("ask_copyto", choice);
    if (dialog.renamed().empty())
        return;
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
    if (!dialog.failures().isEmpty())
        QMessageBox::critical(this, caption, dialog.failures().join(QLatin1Char('\n')));
    commands_->trigger(command::refresh);
}

void MainWindow::addTargetFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("目标文件夹:"));
    if (folder.isEmpty())
        return;
    targetFolders_->addItem(folder);
    targetFolders_->setCurrentIndex(targetFolders_->count() - 1);
    storeTargetFolders();
}

void MainWindow::resetTargetFolders()
{
    while (targetFolders_->count() > 1)
        targetFolders_->removeItem(1);
    targetFolders_->setCurrentIndex(0);
    storeTargetFolders();
}

void MainWindow::welcomeOnFirstStart()
{
    if (settings_.main.first_time == 0)
        return;
    settings_.main.first_time = 0;
    QMessageBox::information(this, caption,
        QStringLiteral("这是您第一次运行 Zelmorand。\n\n默认状态下，Zelmorand 不会显示任何文件。\n"
                       "请选择您想要显示为缩略图的文件类型。\n\n"
                       "请在接下来出现的窗口中单击“缩略图”标签进行选择。"));
    commands_->trigger(108);
}

void MainWindow::about()
{
    widgets::AboutDialog(this).exec();
}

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
        if (!QFileInfo(folder).isDir()) {
            if (QMessageBox::question(
                    this, caption, QStringLiteral("找不到 %1。\n您想创建它吗?").arg(folder))
                != QMessageBox::Yes)
                return;
            if (!QDir().mkpath(folder)) {
                QMessageBox::critical(this, caption, QStringLiteral("无法创建 %1。").arg(folder));
                return;
            }
        }
        request.folder = toPath(folder);
    }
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
    if (!report.isEmpty())
        QMessageBox::information(this, caption, report);
    refresh();
}

// ---- the resources category ----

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
                QMessageBox::critical(this, caption, QString::fromStdString(made.message()));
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
        QMessageBox::critical(this, caption, QString::fromStdString(extraction.message()));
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
