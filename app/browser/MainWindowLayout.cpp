// The main window's layout: the settings band (input group, output group, Convert), the browser
// band (folder tree over the selection panel, beside the file list and the resource view) and the
// status bar.

#include "browser/MainWindow.h"

#include "browser/ArchiveFolders.h"
#include "browser/FolderTree.h"
#include "browser/FolderTreeModel.h"
#include "browser/MenuTables.h"
#include "core/formats/TargetTables.h"
#include "core/settings/Settings.h"
#include "resources/Icons.h"
#include "widgets/MeasuredComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zel::browser {

namespace {

// Builds the window's bands, connects their signals and leaves the widgets in member pointers that
// the window's other methods read. Buttons do no work themselves: they trigger ids of the shared
// command table or call a window method. The output controls look up their data by category_ and
// the chosen row, so list order and table order belong together. In the browser band both file
// views show one model and share one selection. The command table and the file and selection
// models must exist before the bands are built.
QToolButton* pictureButton(const char* icon, const QString& tip, int size = 16)
{
    // The button has no parent here; it gets one when the layout that holds it is attached to a
    // group box, which then owns and deletes it.
    auto* button = new QToolButton;
    button->setIcon(resources::icon(icon));
    button->setIconSize(QSize(size, size));
    button->setToolTip(tip);
    button->setAutoRaise(false);
    return button;
}

} // namespace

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
    // The tab number is what categoryOfTab receives later, so the order of these arrays and that
    // mapping must agree. Both arrays need five entries to match the loop's bound.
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
    // The reading settings of the source formats, and the current output as the category's
    // default, are the commands of the menus.
    connect(sourceOptions, &QToolButton::clicked, this, [this] { commands_->trigger(301); });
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
    // The index in the combo box serves as the row number in the category's table, so targetList_
    // has to follow the table's order without gaps. An index with no row gives null, and then no
    // dialog opens.
    connect(targetOptions_, &QToolButton::clicked, this, [this] {
        if (const core::TargetRow* row = core::targetRow(category_, targetList_->currentIndex()))
            services_.openOptions(row->dialog);
    });
    oneMultiFrameFile_->setEnabled(false);
    connect(makeDefault, &QToolButton::clicked, this,
        [this] { commands_->trigger(command::makeDefaultOutput); });
    auto* targetButtons = new QHBoxLayout;
    targetButtons->addWidget(targetOptions_);
    targetButtons->addWidget(oneMultiFrameFile_);
    targetButtons->addWidget(makeDefault);
    targetButtons->addStretch();
    grid->addLayout(targetButtons, 1, 1);
    row->addWidget(output);

    convertButton_ = new QToolButton;
    // Taking over the action copies its icon, text and tooltip and ties the button's enabled state
    // to the command. The tooltip set below must come after this call, or the action's own would
    // replace it.
    convertButton_->setDefaultAction(commands_->action(command::convert));
    convertButton_->setIconSize(QSize(48, 48));
    convertButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    convertButton_->setToolTip(QStringLiteral("转换已选择的文件"));
    convertButton_->setMinimumSize(64, 64);
    // The width is fixed while the height may grow, so the button becomes as tall as the group
    // boxes beside it; the stretch after it takes the spare width.
    convertButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    row->addWidget(convertButton_);
    row->addStretch();

    // Connected only after the tabs were added: a QTabBar makes its first tab current and emits
    // currentChanged for it, which would run switchCategory before the output controls exist.
    connect(categoryTabs_, &QTabBar::currentChanged, this,
        [this](int tab) { switchCategory(categoryOfTab(tab)); });
    // The signal activated comes from a user's choice only, so filling these lists or setting
    // their index in code does not run the handlers.
    connect(sourceFilter_, &QComboBox::activated, this, [this] { sourceFilterChosen(); });
    connect(targetList_, &QComboBox::activated, this, [this] { updateTargetControls(); });
    // The row number itself is stored as the category's choice. A category without a folder list
    // gives null and stores nothing, but keepTargetFolder runs either way.
    connect(targetFolders_, &QComboBox::activated, this, [this](int row) {
        if (core::TargetFolderList* list = settings_.targetFolders.of(category_))
            list->current = row;
        keepTargetFolder();
    });
    return band;
}

QWidget* MainWindow::buildBrowserBand()
{
    auto* across = new QSplitter(Qt::Horizontal);
    auto* left = new QSplitter(Qt::Vertical);

    catalogues_ = new QStandardItemModel(this);
    connect(catalogues_, &QStandardItemModel::itemChanged, this,
        [this](QStandardItem* item) { catalogueRenamed(item); });
    folders_ = new FolderTreeModel(this);
    // Both switches are passed to the model as plain values, so a later change of the settings has
    // to be handed to it again. Archives stay out of the tree when scan_zip has no stored value.
    folders_->setArchivesShown(setting("scan_zip", 0) != 0);
    folders_->setHiddenShown(settings_.main.browse_include_hidden != 0);
    archives_ = std::make_unique<ArchiveFolders>(services_.workFolder);
    tree_ = new QTreeView;
    tree_->setModel(folders_);
    // Columns can be hidden only after setModel, since the header has none before it. Column 0
    // stays visible.
    for (int column = 1; column < folders_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->setHeaderHidden(true);
    // By pixels, so that the current folder can keep its place exactly when rows move above it.
    tree_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Turning sorting on sorts at once by whatever the header's indicator holds; the sortByColumn
    // call below then settles on column 0, ascending.
    tree_->setSortingEnabled(true);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { showTreeContextMenu(at); });
    tree_->sortByColumn(0, Qt::AscendingOrder);
    tree_->setToolTip(QStringLiteral("源文件夹"));
    tree_->setMinimumWidth(200);
    // Opening an archive's branch opens the archive, as choosing it does.
    connect(tree_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        // The tree can also show the catalogues, whose indexes mean nothing to folders_, so the
        // mode and the model are checked before isArchive is asked.
        if (!catalogueMode_ && index.model() == folders_ && folders_->isArchive(index))
            tree_->setCurrentIndex(index);
    });
    // The file system model reads folders in the background and reports each one here, so a deep
    // folder cannot be opened in one step. pendingFolder_ holds the goal, and each report on the
    // way to it opens a further level until the goal's parent has been read.
    connect(&folders_->fileSystem(), &QFileSystemModel::directoryLoaded, this,
        [this](const QString& loaded) {
            if (pendingFolder_.isEmpty())
                return;
            // The closing slash keeps siblings apart: with C:/ab pending, a report for C:/a gives
            // C:/a/, which is no prefix of C:/ab. A root such as C:/ already ends in a slash and
            // gets no second one.
            const QString inside
                = loaded.endsWith(QLatin1Char('/')) ? loaded : loaded + QLatin1Char('/');
            if (pendingFolder_ != loaded && !pendingFolder_.startsWith(inside))
                return;
            tree_->expand(folders_->index(loaded));
            // Open the next folder on the way, which reads it in turn.
            const QString rest = pendingFolder_.mid(inside.size());
            // With C:/a/b/c pending and C:/a loaded, rest is b/c and next is C:/a/b, which is
            // expanded. Once C:/a/b is loaded, next is the goal itself, which is made current but
            // not opened.
            const QString next = inside + rest.section(QLatin1Char('/'), 0, 0);
            if (pendingFolder_ != loaded && next != pendingFolder_)
                tree_->expand(folders_->index(next));
            const QModelIndex target = folders_->index(pendingFolder_);
            if (target.isValid()) {
                tree_->setCurrentIndex(target);
                // Scrolling waits 50 ms, which gives the newly expanded rows time to be laid out.
                // The path is copied because pendingFolder_ may be cleared by then, and the index
                // is looked up afresh because rows may have moved. With tree_ as context the call
                // is dropped if the tree is gone.
                QTimer::singleShot(50, tree_, [this, folder = pendingFolder_] {
                    tree_->scrollTo(folders_->index(folder), QAbstractItemView::PositionAtCenter);
                });
            }
            // The goal is a row of its parent, so the search ends once the parent is read. Were
            // the path kept, later reports for folders along it would pull the current row back to
            // the goal.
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
    // The row number goes straight to setBrowseRoot, so the order of these names carries meaning.
    browseLocation_->addItems(browseLocationNames());
    browseRows->addWidget(browseLocation_);
    browseRows->addStretch();
    panel_->addTab(browsePage, QStringLiteral("浏览"));
    // While the tree shows catalogues the choice waits for the folders' return.
    connect(browseLocation_, &QComboBox::activated, this, [this](int row) {
        if (!catalogueMode_)
            setBrowseRoot(row);
    });

    auto* otherPage = new QWidget;
    auto* otherRows = new QVBoxLayout(otherPage);
    keepDateTime_ = new QCheckBox(QStringLiteral("维持原日期/时间属性"));
    deleteSources_ = new QCheckBox(QStringLiteral("删除源文件"));
    applyFilters_ = new QCheckBox(QStringLiteral("对图像应用滤镜"));
    // Settings give the starting state only, off when nothing is stored. applyFilters_ is also
    // read by buildToolbar and showFilterSwitch for the toolbar's filter button, so it has to
    // exist before a toolbar with that button is built.
    keepDateTime_->setChecked(setting("keepDateTime", 0) != 0);
    deleteSources_->setChecked(setting("deleteafterconversion", 0) != 0);
    applyFilters_->setChecked(setting("activate_filters", 0) != 0);
    otherRows->addWidget(keepDateTime_);
    otherRows->addWidget(deleteSources_);
    otherRows->addWidget(applyFilters_);
    otherRows->addStretch();
    panel_->addTab(otherPage, QStringLiteral("其他"));
    left->addWidget(panel_);
    // Extra height is shared 3 to 2: of 100 more pixels the tree gets about 60 and the panel about
    // 40.
    left->setStretchFactor(0, 3);
    left->setStretchFactor(1, 2);
    across->addWidget(left);

    listStack_ = new QStackedWidget;
    details_ = new QTableView;
    details_->setModel(files_);
    details_->verticalHeader()->hide();
    details_->setSelectionBehavior(QAbstractItemView::SelectRows);
    details_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A column click flips one direction for every column, from the ascending order that the
    // list starts in, so the first click sorts descending; the dates always sort ascending.
    details_->horizontalHeader()->setSectionsClickable(true);
    details_->horizontalHeader()->setSortIndicatorShown(false);
    connect(details_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        listAscending_ = !listAscending_;
        // Starting from true, a click on another column gives false and sorts descending. A click
        // on Changed then flips the flag to true; a second one flips it to false, yet the dates
        // still sort ascending. The flag turns on date clicks too, which decides the direction of
        // the next column.
        const bool ascending = listAscending_ || column == FileListModel::Changed;
        files_->sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    details_->horizontalHeader()->setSectionsMovable(true);
    details_->horizontalHeader()->setHighlightSections(false);
    details_->setWordWrap(false);
    details_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The loop reads one width for each column up to ColumnCount, so a column added to the model
    // needs a width here as well.
    const int widths[] = {200, 158, 100, 130, 200};
    for (int column = 0; column < FileListModel::ColumnCount; ++column)
        details_->setColumnWidth(column, widths[column]);
    details_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    icons_ = new QListView;
    icons_->setModel(files_);
    // Sharing the selection model keeps the chosen files when the view changes. It must follow
    // both setModel calls, because setModel gives a view a new selection model, and both views
    // must show the same model.
    icons_->setSelectionModel(details_->selectionModel());
    icons_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    icons_->setResizeMode(QListView::Adjust);
    // The view measures one item and takes its size for the rest, which holds only while the items
    // are equally large.
    icons_->setUniformItemSizes(true);
    icons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The casts give the braced list a single element type; from a QTableView* and a QListView*
    // the loop could deduce none.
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
    // Icon mode by itself lets the user drag tiles about; Static pins them to the grid.
    resourceView_->setMovement(QListView::Static);
    resourceView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    resourceView_->setIconSize(QSize(tileStyle_.edge(), tileStyle_.edge()));
    // The cell is larger than the picture, which leaves room for the wrapped caption: a size of
    // 100 gives cells of 160 by 165 pixels.
    resourceView_->setGridSize(QSize(tileStyle_.size + 60, tileStyle_.size + 65));
    resourceView_->setWordWrap(true);
    resourceView_->setContextMenuPolicy(Qt::CustomContextMenu);
    resourceRows->addWidget(resourceView_, 3);
    listStack_->addWidget(resources);
    // Unlike activated, currentRowChanged also fires when code changes the list, with row -1 once
    // nothing is current, so showResources has to cope with an empty choice.
    connect(resourceFiles_, &QListWidget::currentRowChanged, this, [this] { showResources(); });
    connect(resourceKind_, &QComboBox::activated, this, [this] { showResources(); });
    connect(resourceView_, &QListWidget::itemDoubleClicked, this,
        [this] { commands_->trigger(command::addResources); });
    connect(resourceView_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (resourceView_->itemAt(at) == nullptr)
            return;
        // Built on the first request and kept, since the entries never change; contextMenu makes a
        // new menu from them each time.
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
    // When the window is resized the folder side keeps its width and the list side takes the
    // difference.
    across->setStretchFactor(0, 0);
    across->setStretchFactor(1, 1);
    across->setSizes({260, 740});
    return across;
}

void MainWindow::buildStatusBar()
{
    for (auto& part : statusParts_) {
        part = new QLabel;
        // The third label alone stretches: its slot has just been filled when the comparison is
        // made, so part and statusParts_[2] are the same pointer.
        statusBar()->addWidget(part, part == statusParts_[2] ? 1 : 0);
    }
    statusParts_[0]->setText(QStringLiteral("  就绪"));
    statusParts_[0]->setMinimumWidth(150);
    statusParts_[1]->setMinimumWidth(200);
    listingProgress_ = new QProgressBar;
    listingProgress_->setMaximumWidth(200);
    listingProgress_->setMaximumHeight(14);
    listingProgress_->setTextVisible(false);
    // Hidden explicitly before it is added, so the status bar does not show it until other code
    // does. As a permanent widget it is not covered by temporary messages.
    listingProgress_->hide();
    statusBar()->addPermanentWidget(listingProgress_);
}

} // namespace zel::browser
