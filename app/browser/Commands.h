// The one command table of the main window. Menus, toolbars, context menus and shortcuts all
// trigger the same QAction of a command id; an id that has no handler is shown disabled.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>

class QAction;
class QWidget;

namespace zel::browser {

// The command ids that the window's code names; the menu tables hold the others as numbers.
namespace command {
inline constexpr int open = 288;
inline constexpr int openWithAssociated = 524;
inline constexpr int exit = 106;
inline constexpr int copyLocation = 594;
inline constexpr int makeFileList = 593;
inline constexpr int copyTo = 367;
inline constexpr int moveTo = 281;
inline constexpr int rename = 284;
inline constexpr int remove = 289;
inline constexpr int convert = 1527;
inline constexpr int convertFromMenu = 297;
inline constexpr int refresh = 482;
inline constexpr int detailsWithGrid = 513;
inline constexpr int detailsWithoutGrid = 514;
inline constexpr int list = 515;
inline constexpr int smallIcons = 516;
inline constexpr int largeIcons = 517;
inline constexpr int thumbnails = 518;
inline constexpr int sortByName = 321;
inline constexpr int sortBySize = 322;
inline constexpr int sortByDate = 323;
inline constexpr int sortByExtension = 324;
inline constexpr int addFolder = 255;
inline constexpr int clearSelection = 256;
inline constexpr int addFolderTree = 258;
inline constexpr int addSelected = 285;
inline constexpr int addResources = 296;
inline constexpr int removeFromSelection = 559;
inline constexpr int selectAll = 586;
inline constexpr int largeToolbar = 294;
inline constexpr int smallToolbar = 295;
inline constexpr int noToolbar = 302;
inline constexpr int browse = 654;
inline constexpr int catalogues = 611;
inline constexpr int startFileManager = 261;
inline constexpr int startTextEditor = 268;
inline constexpr int about = 105;
inline constexpr int addTargetFolder = 1320;
inline constexpr int resetTargetFolders = 1321;
inline constexpr int toggleDeleteSources = 365;
inline constexpr int makeDefaultOutput = 410;
} // namespace command

class CommandTable : public QObject
{
    Q_OBJECT

public:
    explicit CommandTable(QWidget* owner);

    // The action of `id`, made with this label, icon and shortcut on its first use.
    QAction* define(
        int id, const QString& label, const char* icon = nullptr, const QString& shortcut = {});
    // The action of `id`, or null when no menu or toolbar defined it.
    QAction* action(int id) const;
    // A second face of `id` for a context menu: its own label and icon, the same handler.
    QAction* alias(int id, const QString& label, const char* icon, QObject* parent);

    void handle(int id, std::function<void()> handler);
    bool isHandled(int id) const;
    void trigger(int id);
    // Disables every action that no handler answers; called once the window is built.
    void disableUnhandled();
    // The ids that a menu or toolbar shows and that are enabled without a handler (none after
    // disableUnhandled, which the tests check).
    std::vector<int> enabledWithoutHandler() const;
    std::vector<int> ids() const;

private:
    QWidget* owner_;
    std::map<int, QAction*> actions_;
    std::map<int, std::function<void()>> handlers_;
};

} // namespace zel::browser
