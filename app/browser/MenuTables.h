// The menus and toolbars of the main window as tables: each entry names a command id of the
// command table with the label it shows there.
#pragma once

#include <vector>

namespace zel::browser {

struct MenuEntry
{
    enum class Kind
    {
        Item,
        Separator,
        Submenu,
        RecentFiles, // the recent-files submenu, filled from the list of recent files
    };
    Kind kind = Kind::Item;
    int id = 0;
    const char* label = "";
    const char* icon = nullptr;
    const char* shortcut = "";
    std::vector<MenuEntry> children;
};

struct MenuBar
{
    const char* title;
    std::vector<MenuEntry> entries;
};

const std::vector<MenuBar>& mainMenu();
// The context menu of a listed picture whose format is shown as thumbnail.
const std::vector<MenuEntry>& imageContextMenu();
// The context menus of the other categories and of pictures shown without thumbnail.
const std::vector<MenuEntry>& plainImageContextMenu();
const std::vector<MenuEntry>& audioContextMenu();
const std::vector<MenuEntry>& videoContextMenu();
const std::vector<MenuEntry>& textContextMenu();
const std::vector<MenuEntry>& selectionContextMenu();

struct ToolButton
{
    int id = 0; // 0: a separator
    const char* label = "";
    const char* icon = nullptr;
    const char* tip = "";
    bool checkable = false;
    bool dropDown = false;
};

const std::vector<ToolButton>& largeToolbar();
const std::vector<ToolButton>& smallToolbar();

} // namespace zel::browser
