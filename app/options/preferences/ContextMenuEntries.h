// The context-menu entries that start Zshell with the selected files: a Dolphin service menu, a
// Nemo action, a Nautilus script and a Thunar custom action merged into the user's own list.
// Setup and the preferences both register through here; unregistering removes only what
// registering wrote, and leaves the user's own actions as they are.
#pragma once

#include "base/Result.h"

#include <filesystem>
#include <string>

namespace zel::options {

struct ContextMenuPlaces
{
    std::filesystem::path dolphin; // the service-menu file
    std::filesystem::path nemo; // the action file
    std::filesystem::path nautilus; // the script
    std::filesystem::path thunar; // the user's uca.xml
    std::filesystem::path program; // Zshell
};

// The places below the user's data and configuration folders.
ContextMenuPlaces contextMenuPlaces(const std::filesystem::path& dataHome,
    const std::filesystem::path& configHome, const std::filesystem::path& program);

Status registerContextMenu(const ContextMenuPlaces& places);
Status unregisterContextMenu(const ContextMenuPlaces& places);
bool isContextMenuRegistered(const ContextMenuPlaces& places);

// A program path as a desktop file's Exec key must hold it, quoted and escaped.
std::string desktopExecQuoted(const std::filesystem::path& program);

} // namespace zel::options
