// The main window's scanner commands: choose the scanner (618) and scan a page into the viewer
// (784), through the clipboard as a picture from outside.
#pragma once

#include <filesystem>
#include <functional>

class QWidget;

namespace zel::browser {

class CommandTable;

void connectScanCommands(CommandTable& commands, QWidget* owner,
    std::function<void(const std::filesystem::path&)> openInViewer);

} // namespace zel::browser
