// The viewer's window: the menus, the toolbar and the tool band, the canvas and the status bar over
// one Document. Every command of the tables in Commands.h arrives at command(); a command that has
// no action in this build is shown disabled.
#pragma once

#include "core/formats/TargetTables.h"
#include "core/settings/Settings.h"
#include "viewer/dialogs/DrawingDialogs.h"
#include "viewer/dialogs/EditDialog.h"
#include "viewer/document/Document.h"
#include "viewer/tools/DrawingTool.h"

#include <QBrush>
#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QToolBar;

namespace zel::viewer {

class Canvas;

// The viewer's values, taken from the settings when a window opens and stored back when they
// change.
struct ViewerOptions
{
    bool grid = false;
    int gridWidth = 15;
    bool turnUpright = true; // turn JPEG photographs taken on their side
    DrawingOptions drawing;
    TextOptions text;
};

// What other rooms lend the viewer; floor 6 fills it in. A service left empty leaves its commands
// disabled.
struct ViewerServices
{
    // Opens the effects chooser on an effect code over the picture that `target` edits.
    std::function<void(EditTarget& target, const QString& file, int code, QWidget* parent)>
        openEffects;
    // Opens the web-effects dialog on the picture shown and its file (may be empty).
    std::function<void(const QImage& current, const QString& file, QWidget* parent)> openWebEffects;
    // The viewer's settings sheet; true when OK stored new values.
    std::function<bool(QWidget* parent)> openSettings;
    // The properties sheet of a file.
    std::function<void(const QString& file, QWidget* parent)> showProperties;
    // The user's own filters (805 the 1 x 1 filter, 806 the 3 x 3 filter, 808 the saved filters)
    // and the plug-in filters (786) over the picture that `target` edits.
    std::function<void(int command, EditTarget& target, QWidget* parent)> openFilters;
    // Opens a new mail with the file attached; an error when the mail program cannot start.
    std::function<Status(const std::filesystem::path& file)> mail;
    // Sends one file by FTP.
    std::function<void(const std::filesystem::path& file, QWidget* parent)> sendByFtp;
    // Writes a self-showing program of the picture reduced to `colours` (2, 16, 256; 255 keeps
    // true colour) with the texts of the settings; gives the picture as the program shows it.
    std::function<Result<QImage>(
        const QImage& picture, int colours, const std::filesystem::path& program)>
        buildSelfShowing;
    // Writes the two about texts of self-showing programs to the stored settings at once.
    std::function<Status(const core::ExeOptions& texts)> saveAboutTexts;
    // Opens the options dialog of an output format over the settings; true after OK.
    std::function<bool(core::OptionsDialog which, QWidget* parent)> openOptions;
    // Asks the size of a picture without a header; false when the user gives none.
    std::function<bool(const QString& path, int& width, int& height, QWidget* parent)>
        askPictureSize;
    // Makes a folder the chosen target folder of the images and writes the folder list at once.
    std::function<Status(const std::string& folder)> rememberImageFolder;
};

ViewerOptions viewerOptionsFrom(const core::Settings& settings);
// What paints around the picture: a colour, a hatch of that colour or a texture picture, as the
// settings choose; Qt::NoBrush leaves the window's own. Read when a viewer opens, since a texture
// is a file.
QBrush viewerBackground(const core::MainSettings& main);
void storeViewerOptions(const ViewerOptions& options, core::Settings& settings);

class ViewerWindow : public QMainWindow, private EditTarget
{
    Q_OBJECT
public:
    ViewerWindow(core::Settings& settings, ViewerOptions& options, QWidget* parent = nullptr,
        ViewerServices services = {});
    ~ViewerWindow() override;

    // Opens a file, "CLIPBOARD", or "CLIPBOARD|title"; false (after telling the user) when the
    // picture cannot be read.
    bool open(const QString& name);
    // Shows a picture that the caller already has.
    void showDocument(std::unique_ptr<Document> document);

    Document* document() const { return document_.get(); }
    Canvas* canvas() const { return canvas_; }
    // Runs one command by its number; false when it has no action here.
    bool command(int number);
    bool hasCommand(int number) const { return handlers_.count(number) != 0; }
    QAction* action(int number) const;
    // What the edit dialogs work on: the current version, its display and its history.
    EditTarget& editTarget() { return *this; }

private:
    const QImage& current() const override;
    void showTrial(const QImage* trial) override;
    void pushEdit(QImage edited) override;

    void buildHandlers();
    void addFileHandlers();
    void addDisplayHandlers();
    void addToolHandlers();
    void addEditHandlers();
    void addColourHandlers();
    void buildMenus();
    void buildToolbars();
    void addDropDown(QToolBar* bar, QAction* button, int number);
    void buildStatusBar();
    void showContextMenu(QPoint where);
    // The file's size in the status bar; empty for a picture without a file.
    void showFileSize();
    void refresh();
    void pictureEdited();
    // Moves through the history (-1 undo, +1 redo), reading a stored step back off the thread.
    void stepHistory(int direction);
    // Stores the undo steps beyond the memory budget, off the window's thread.
    void keepHistoryWithinBudget();
    // Runs a long step off the window's thread with its progress in the status bar; false when
    // Escape stopped it.
    bool inBackground(const std::function<void()>& step);
    void runOperation(int number);
    void startSelection(SelectionShape shape, int cropCommand);
    void cropToSelection();
    void chopSelection();
    void startDrawing(DrawingKind kind);
    void openEditDialog(EditDialog& dialog);
    void save();
    void saveAs();
    void saveAll();
    void saveAsText();
    void print();
    void mail();
    void sendByFtp();
    void makeSelfShowing();
    void openSettings();
    // The image target folder, else the picture's own folder.
    std::filesystem::path targetFolder() const;
    void changeFrame(int frame);
    void chooseFrame();
    void setZoom(double scale);
    void copyToClipboard();
    void showColourCount();
    // Lets the user point at a pixel; `picked` gets it and its colour.
    void pickColour(bool wide, std::function<void(QPoint, QColor)> picked);
    void replaceColour(QColor colour);
    void information(const QString& text);
    void error(const QString& text);

    core::Settings& settings_;
    ViewerOptions& options_;
    ViewerServices services_;
    std::unique_ptr<Document> document_;
    Canvas* canvas_;
    std::map<int, std::function<void()>> handlers_;
    std::map<int, QAction*> actions_;
    QLabel* status_[4] = {};
    int pendingCrop_ = 0;
    QColor pickedColour_; // kept by the colour picker for the next replacement
    int selfShowingColours_ = 256; // the last choice of the self-showing picture's colours
};

// Opens the one viewer on a path, "CLIPBOARD" or "CLIPBOARD|title"; false when the picture cannot
// be read. The viewer lives until the user closes it; a second call shows the new picture in it.
bool openViewerWindow(const QString& name, core::Settings& settings, ViewerOptions& options,
    QWidget* owner, const ViewerServices& services = {});

} // namespace zel::viewer
