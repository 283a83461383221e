// The main window itself: what it reads from the settings at start and writes back at exit, the
// events it takes (show, close, drops, Escape) and the one place that connects every command group.

#include "browser/MainWindow.h"

#include "browser/ArchiveFolders.h"
#include "browser/DocumentCommands.h"
#include "browser/FolderTreeModel.h"
#include "browser/PublishingCommands.h"
#include "browser/ScanCommands.h"
#include "browser/SettingsAccess.h"
#include "browser/ToolCommands.h"
#include "browser/WindowText.h"
#include "core/formats/Identify.h"
#include "core/settings/Settings.h"
#include "widgets/StoredColour.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace zel::browser {

// Turns stored settings into a working window and hands the window's state back to them at exit.
// The constructor builds the widgets first, connects loader and commands to them, and only then
// applies the stored category, view mode, browse root and start folder, because those steps write
// into the widgets. From then on the event handlers pass drops to the selection or the viewer and
// stop the thumbnail loader on Escape or close. Settings are held by reference, so storeSettings
// and the settings sheet's changes work on the same object that the constructor read.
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
    // The shared pointer is captured by value, so the context lives as long as some copy of this
    // test does; refresh puts a copy into the filter of each listing.
    listsFile_ = [context](const std::filesystem::path& path, Category category) {
        return core::isListed(path, category, *context);
    };

    const int stored = setting("display_liste_as", 5);
    // The range is checked before the cast because updateViewMarks uses the mode as an index into
    // six command ids: a stored 7 or -1 becomes Thumbnails.
    viewMode_ = stored >= 0 && stored <= 5 ? ViewMode(stored) : ViewMode::Thumbnails;
    toolbarType_ = setting("toolbar_type", 2);
    tileStyle_ = storedTileStyle();
    files_->setHighlightWebFiles(setting("highlightWebFiles", 0) != 0);

    buildCommands();
    buildMenus();
    setCentralWidget(new QWidget);
    auto* column = new QVBoxLayout(centralWidget());
    column->setContentsMargins(4, 2, 4, 0);
    column->setSpacing(4);
    column->addWidget(buildSettingsBand());
    column->addWidget(buildBrowserBand(), 1);
    // This call and the next work on tree_ and its model, which are null until the bands are
    // built.
    connectTreeSelection();
    keepCurrentFolderInPlace();
    buildStatusBar();
    connectCommands();
    commands_->disableUnhandled();
    buildToolbar();
    // A filter sees only the objects it is installed on. The icon list is registered by its
    // viewport, since tip events of an item view arrive there and eventFilter compares against it.
    for (QWidget* tipped :
        std::initializer_list<QWidget*>{sourceFilter_, targetFolders_, targetList_, targetOptions_,
            oneMultiFrameFile_, convertButton_, tree_, selectionList_, icons_->viewport()})
        tipped->installEventFilter(this);
    // The search goes through nested children too and meets the three buttons named above again;
    // Qt keeps a filter once per object, so their events are not filtered twice.
    for (QToolButton* button : centralWidget()->findChildren<QToolButton*>())
        button->installEventFilter(this);

    // Escape stops the thumbnails of a listing, wherever the focus is in the window.
    auto* stopTiles = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    stopTiles->setContext(Qt::WindowShortcut);
    connect(stopTiles, &QShortcut::activated, this, [this] { thumbnails_->stop(); });
    connect(thumbnails_, &ThumbnailLoader::tileReady, this,
        [this](const std::filesystem::path& path, const QImage& tile, const QString& tip) {
            files_->setTileOf(path, QPixmap::fromImage(tile), tip);
        });
    // The bar draws itself at once for each new value, and tiles come by the thousand: it is
    // given a value ten times a second at most, and the last one always.
    connect(thumbnails_, &ThumbnailLoader::progress, this, [this](int done, int total) {
        // With 1000 tiles, a report of 5 that comes 40 ms after the last drawn one is dropped,
        // while 1000 of 1000 passes at any time. The very first report passes because the timer
        // has not been started.
        if (done < total && progressShown_.isValid() && progressShown_.elapsed() < 100)
            return;
        progressShown_.start();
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
            // Path and module are captured as copies, as the signal's references may be gone when
            // the timer fires.
            QTimer::singleShot(0, this, [this, path, module] { offerModule(path, module); });
        });

    category_ = categoryOfLaunchList(setting("launch_liste", 1));
    categoryTabs_->setCurrentIndex(tabIndexOf(category_));
    fillCategoryLists();
    // Without thumbnails only a stored 4 survives; a stored 2, for example, becomes 3, and
    // storeSettings later writes that 3 back.
    if (!showsThumbnails(category_) && viewMode_ != ViewMode::DetailsWithoutGrid)
        viewMode_ = ViewMode::DetailsWithGrid;
    // The refresh inside lists nothing yet, as the current folder is still empty; the first
    // listing comes from the tree calls that follow.
    setViewMode(viewMode_);
    setBrowseRoot(setting("browse_type", 0));
    selectStartFolder();
    // The tree has the keys at start, on the start folder.
    tree_->setFocus();
    placeWindow();
    setAcceptDrops(true);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown, so the notices below are
    // tied to the first one.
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

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the viewport handles the paint, and the event is passed on, so the
    // place is noted on each redraw without holding back the drawing.
    if (event->type() == QEvent::Paint && watched == tree_->viewport())
        noteCurrentFolderPlace();
    if (event->type() == QEvent::ToolTip) {
        const bool list = watched == icons_->viewport();
        // Returning true consumes the event, so no tip appears.
        if ((list ? settings_.main.tooltipsOnList1 : settings_.main.tooltips) == 0)
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers no drop to a widget that did not accept the drag on entry.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    std::vector<std::filesystem::path> dropped;
    // Web addresses are left out; if nothing local remains, dropFiles returns at once.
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
    // Only the first file is opened, and the others are ignored.
    if (services_.openInViewer)
        services_.openInViewer(files.front());
}

MainWindow::~MainWindow()
{
    // The loader is a child object, deleted by the base class after this class's members are gone,
    // so it is stopped while they still exist.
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
    core::MainSettings& main = settings_.main;
    main.maximize = isMaximized() ? 1 : 0;
    // The place kept is the window's normal one, also when it closes maximised; a window that was
    // maximised from its start has none, and keeps the stored one.
    const QRect place = isMaximized() ? normalGeometry() : geometry();
    if (main.remember_last_position != 0 && !place.isEmpty()) {
        main.last_left_position = place.x();
        main.last_top_position = place.y();
        main.last_width = place.width();
        main.last_height = place.height();
    }
}

TileStyle MainWindow::storedTileStyle() const
{
    TileStyle style;
    // A stored 8 gives 16 and a stored 900 gives 512.
    style.size = qBound(16, setting("thumbnail_size", 80), 512);
    style.top = widgets::fromStored(setting("thumbnail_from", 0xFFFFFF));
    style.bottom = widgets::fromStored(setting("thumbnail_to", 0x808080));
    return style;
}

void MainWindow::showSettingsChanges()
{
    const TileStyle before = tileStyle_;
    tileStyle_ = storedTileStyle();
    files_->setHighlightWebFiles(setting("highlightWebFiles", 0) != 0);
    folders_->setArchivesShown(setting("scan_zip", 0) != 0);
    folders_->setHiddenShown(settings_.main.browse_include_hidden != 0);
    // In another view the new style waits in tileStyle_ until thumbnails are chosen. Both branches
    // below renew the list's background, as setViewMode ends by doing so itself.
    const bool tilesChanged = tileStyle_.size != before.size || tileStyle_.top != before.top
        || tileStyle_.bottom != before.bottom;
    // A new thumbnail size or gradient draws the tiles again; the view's spacing follows.
    if (tilesChanged && viewMode_ == ViewMode::Thumbnails)
        setViewMode(viewMode_);
    else
        showListBackground();
}

void MainWindow::placeWindow()
{
    const core::MainSettings& main = settings_.main;
    if (main.remember_last_position != 0 && main.last_width > 0 && main.last_height > 0) {
        // Both geometry() and setGeometry() leave out the window frame, so the place does not
        // drift by the title bar's height from run to run.
        setGeometry(
            main.last_left_position, main.last_top_position, main.last_width, main.last_height);
    } else {
        resize(1000, 700);
        // The resize comes first because rect() must have the final size: on a free area of 1920
        // by 1040 at the origin, (959, 519) minus (499, 349) puts the window at (460, 170).
        if (const QScreen* shown = screen())
            move(shown->availableGeometry().center() - rect().center());
    }
    // Set after the geometry, so that leaving the maximised state returns to the place given
    // above.
    if (main.maximize != 0)
        setWindowState(Qt::WindowMaximized);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    thumbnails_->stop();
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape is swallowed only while thumbnails are being made; otherwise it goes on to the base
    // class like other keys.
    if (event->key() == Qt::Key_Escape && thumbnails_->running()) {
        thumbnails_->stop();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::welcomeOnFirstStart()
{
    if (settings_.main.first_time == 0)
        return;
    // Cleared before the message box, whose own event loop could otherwise let a second call show
    // the notice again.
    settings_.main.first_time = 0;
    QMessageBox::information(this, caption,
        QStringLiteral("这是您第一次运行 Zelmorand。\n\n默认状态下，Zelmorand 不会显示任何文件。\n"
                       "请选择您想要显示为缩略图的文件类型。\n\n"
                       "请在接下来出现的窗口中单击“缩略图”标签进行选择。"));
    commands_->trigger(108);
}

void MainWindow::connectCommands()
{
    // This runs inside the constructor before the stored category and start folder are applied, so
    // handlers must read the window's state when they are triggered, not while they are being
    // connected.
    connectFileCommands();
    connectSelectionCommands();
    connectPictureCommands();
    connectPublishingCommands(*this, settings_, services_.workFolder);
    connectDocumentCommands(*this, settings_, services_);
    connectScanCommands(*commands_, this, services_.openInViewer);
    connectToolCommands(*this, settings_, services_);
}

} // namespace zel::browser
