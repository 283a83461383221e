// The main window: the toolbar, the settings band (input group, output group, Convert) and the
// browser band (folder tree over the selection panel, beside the file list), with one command
// table behind its menus, toolbars, context menus and shortcuts.
#pragma once

#include "base/SafeFile.h"
#include "browser/Category.h"
#include "browser/Commands.h"
#include "browser/FileListModel.h"
#include "browser/Selection.h"
#include "browser/Services.h"
#include "browser/Thumbnails.h"
#include "desktop/Wallpaper.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>

#include <filesystem>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QStandardItem;
class QStandardItemModel;
class QTabBar;
class QTabWidget;
class QTableView;
class QToolBar;
class QToolButton;
class QTreeView;

namespace zel::core {
struct Settings;
}

namespace zel::browser {

class ArchiveFolders;
class FolderTreeModel;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The view modes as `display_liste_as` stores them.
    enum class ViewMode
    {
        SmallIcons = 0,
        LargeIcons = 1,
        List = 2,
        DetailsWithGrid = 3,
        DetailsWithoutGrid = 4,
        Thumbnails = 5,
    };

    MainWindow(core::Settings& settings, BrowserServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    CommandTable& commands() { return *commands_; }
    Selection& selection() { return *selection_; }
    // Shows the target folders of the settings again, after another window changed them.
    void showTargetFolders() { fillTargetFolders(); }
    FileListModel& files() { return *files_; }
    Category category() const { return category_; }
    ViewMode viewMode() const { return viewMode_; }
    const std::filesystem::path& currentFolder() const { return currentFolder_; }
    ThumbnailLoader& thumbnails() { return *thumbnails_; }

    bool catalogueMode() const { return catalogueMode_; }
    // Lists a folder for the current category, as choosing it in the tree does.
    void openFolder(const std::filesystem::path& folder);
    void switchCategory(Category category);
    void setViewMode(ViewMode mode);
    // The files selected in the file list, each by its own path, in the list's order.
    std::vector<std::filesystem::path> selectedListFiles() const;
    void selectListFiles(const std::vector<std::filesystem::path>& paths);
    // Adds a file to the selection unless it is there; false when the user chose to stop.
    bool addToSelection(const std::filesystem::path& path);
    // Files dropped from the file manager: into the selection, or the first into the viewer.
    void dropFiles(const std::vector<std::filesystem::path>& files);
    // The folder chosen in the target-folder list; empty while it stands on the source folder.
    std::filesystem::path chosenTargetFolder() const;
    // Writes the window's values back into the settings (at exit).
    void storeSettings();
    // On the first start: the notice that asks which formats to show, then the settings sheet.
    void welcomeOnFirstStart();

protected:
    // Holds back the tips of the window's controls, and those of the thumbnails, while the
    // settings switch them off.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(class QCloseEvent* event) override;
    void showEvent(class QShowEvent* event) override;
    void dragEnterEvent(class QDragEnterEvent* event) override;
    void dropEvent(class QDropEvent* event) override;
    void keyPressEvent(class QKeyEvent* event) override;

private:
    core::Settings& settings_;
    BrowserServices services_;
    CategoryTest listsFile_;
    CommandTable* commands_;
    FileListModel* files_;
    Selection* selection_;
    ThumbnailLoader* thumbnails_;
    Category category_ = Category::Images;
    ViewMode viewMode_ = ViewMode::Thumbnails;
    std::filesystem::path currentFolder_;
    TileStyle tileStyle_;
    int toolbarType_ = 2;
    QString pendingFolder_;
    std::optional<int> currentFolderTop_; // where the tree last showed the current folder
    bool depthChecked_ = false;
    QString missingStart_; // the notice of a start folder that does not exist

    QToolBar* toolbar_ = nullptr;
    QTabBar* categoryTabs_ = nullptr;
    QComboBox* sourceFilter_ = nullptr;
    QComboBox* targetFolders_ = nullptr;
    QComboBox* targetList_ = nullptr;
    QToolButton* targetOptions_ = nullptr;
    QToolButton* oneMultiFrameFile_ = nullptr;
    QToolButton* convertButton_ = nullptr;
    FolderTreeModel* folders_ = nullptr;
    std::unique_ptr<ArchiveFolders> archives_;
    QStandardItemModel* catalogues_ = nullptr;
    bool catalogueMode_ = false;
    bool fillingCatalogues_ = false; // the catalogue tree's rows change, and none is renamed
    QTreeView* tree_ = nullptr;
    QTabWidget* panel_ = nullptr;
    QTreeView* selectionList_ = nullptr;
    QComboBox* browseLocation_ = nullptr;
    QCheckBox* keepDateTime_ = nullptr;
    QCheckBox* deleteSources_ = nullptr;
    QCheckBox* applyFilters_ = nullptr;
    QStackedWidget* listStack_ = nullptr;
    QTableView* details_ = nullptr;
    bool listAscending_ = true; // the direction of the last column click
    QListView* icons_ = nullptr;
    QListWidget* resourceFiles_ = nullptr;
    QComboBox* resourceKind_ = nullptr;
    QListWidget* resourceView_ = nullptr;
    std::optional<WorkFolder> resourceWork_;
    int resourceRun_ = 0;
    QLabel* statusParts_[3] = {};
    QProgressBar* listingProgress_ = nullptr;
    QElapsedTimer progressShown_; // since the bar last drew a new value
    QMenu* recentMenu_ = nullptr;

    // The layout (MainWindowLayout.cpp).
    QWidget* buildSettingsBand();
    QWidget* buildBrowserBand();
    void buildStatusBar();

    // The faces of the command table (MainWindowMenus.cpp).
    void buildCommands();
    void buildMenus();
    void buildToolbar();
    void setToolbarType(int type);
    // Marks the toolbar's filter switch as the panel's check box stands.
    void showFilterSwitch();
    QMenu* contextMenu(const std::vector<struct MenuEntry>& entries, QWidget* parent);
    void showDropDown(int id);
    // Fills the menu of a drop-down toolbar button afresh.
    void fillDropDown(int id, class QMenu* menu);
    void showListContextMenu(const QPoint& at);
    void showSelectionContextMenu(const QPoint& at);
    void showTreeContextMenu(const QPoint& at);

    // Settings of the main group by stored name, and every command group (MainWindow.cpp).
    int setting(const char* name, int fallback) const;
    void store(const char* name, int value);
    // The thumbnail tiles of the settings: size and the two colours of their gradient.
    TileStyle storedTileStyle() const;
    // After the settings sheet: the tiles, the list's background, the web-file colours and the
    // tree's archives and hidden folders as the settings now say.
    void showSettingsChanges();
    // Where the window opens: its place of the last run when it is kept, else the screen's centre.
    void placeWindow();
    void connectCommands();

    // Browsing (MainWindowBrowsing.cpp).
    void fillCategoryLists();
    void updateViewMarks();
    // The thumbnails view of pictures and films shows the texture or colour of the settings and
    // its captions bold when asked; the other views and categories a plain list.
    void showListBackground();
    void setBrowseRoot(int location);
    // The folder the tree opens on at start: the start folder of the category, or where the run
    // starts instead when it is gone.
    QString startFolder();
    // Opens the tree on the start folder of the category at start, when the settings ask for it.
    void selectStartFolder();
    void connectTreeSelection();
    // Keeps the current folder where it stands in the tree while rows come, go or are sorted
    // above it.
    void keepCurrentFolderInPlace();
    // Notes where the current folder stands in the tree as it is drawn, when it is in sight.
    void noteCurrentFolderPlace();
    void showInTree(const QString& folder);
    // Lists an archive of the tree as a folder: its pictures, taken out once; its folders become
    // the archive's branch.
    void openArchive(const QModelIndex& row);
    void refresh();
    void startThumbnails();
    // Offers the download of a module that a listed file (or, without a file, the chosen source
    // format) needs.
    void offerModule(const std::filesystem::path& path, const MissingModule& module);
    // A new source filter: the listing again, after the offer of a helper the format needs.
    void sourceFilterChosen();
    void sortList(FileListModel::SortKey key);
    void listActivated(const QModelIndex& index);

    // Catalogues (MainWindowCatalogues.cpp).
    void setCatalogueMode(bool on);
    void fillCatalogueTree();
    void catalogueRenamed(QStandardItem* item);
    void showCatalogue(const QString& name);
    void newCatalogue();
    void removeCatalogue();

    // The resources category: the pictures of the chosen file, and the paths of the chosen ones
    // (MainWindowResources.cpp).
    void showResources();
    std::vector<std::filesystem::path> selectedResources() const;
    void addSelectedResources();

    // Selection and conversion commands (MainWindowSelection.cpp).
    void connectSelectionCommands();
    void addListedFiles();
    void addSelectedFiles();
    void addFolderTree();
    void removeSelectionRows();
    void fillTargetFolders();
    void storeTargetFolders();
    void addTargetFolder();
    void resetTargetFolders();
    void updateTargetControls();
    // The chosen target folder becomes the category's current one, where the tools of pictures
    // save by default.
    void keepTargetFolder();
    // Keeps the listed folder and source filter (input), or the target folder and row (output),
    // of the category for the next start, written at once.
    void rememberChoices(bool input);
    void convert();

    // File, view and tree commands (MainWindowFiles.cpp).
    void connectFileCommands();
    void openFocusedFile();
    std::filesystem::path recentFilesPath() const;
    void fillRecentFiles();
    void rememberRecentFile(const std::filesystem::path& file);
    void openWithAssociated();
    void copyLocation();
    bool haveSelectedFiles(const QString& warning);
    void deleteFiles();
    void copyOrMoveFiles(bool move);
    void renameFile();
    void renameBatch();
    void describeFiles();
    void searchDescriptions();
    void showProperties();
    // Where the file list and the metadata reports go: the pictures' target folder, or beside the
    // listed files when there is none.
    std::filesystem::path picturesTargetFolder() const;
    void writeFileListText();
    void writePlaylist();
    void newFolder();
    void rereadTreeFolder();
    void about();

    // Picture commands (MainWindowPictures.cpp).
    void connectPictureCommands();
    QImage chosenPicture() const;
    void showChosenFullScreen();
    void copyPictureToClipboard();
    desktop::Wallpaper wallpaper() const;
    void setWallpaper(desktop::WallpaperStyle style);
};

} // namespace zel::browser
