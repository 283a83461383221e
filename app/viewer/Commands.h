// The viewer's commands: every menu item, toolbar button and tool-band button carries a command
// number, and the window dispatches on it. These tables give the menus in order, the toolbar, the
// tool band and the tooltips.
#pragma once

#include <span>
#include <utility>

namespace zel::viewer {

struct MenuEntry
{
    // The menu's path of titles: "察看(&V)/显示".
    const char* menu;
    // The command; 0 for a separator, -1 for the place of the submenu named by `text`.
    int command;
    // The item's text; after a tab, its shortcut.
    const char* text;
};

struct ToolbarEntry
{
    int command; // 0 for a separator
    bool checkable;
};

std::span<const MenuEntry> menuEntries();
std::span<const ToolbarEntry> toolbarEntries();
std::span<const int> toolBandCommands();
// The commands that open the effects chooser.
std::span<const std::pair<int, int>> effectCommands();
// The tooltip of a toolbar or tool-band button; null when it has none.
const char* tooltipOf(int command);

} // namespace zel::viewer
