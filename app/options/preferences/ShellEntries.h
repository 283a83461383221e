// The program's places in the desktop: its launcher on the desktop and in the applications menu,
// its entry in the file managers' context menus, and the file types that open with it. They are
// files of the freedesktop.org conventions in the user's own folders; the folders are given, so
// that nothing here reaches beyond them.
#pragma once

#include "base/Result.h"
#include "options/preferences/ContextMenuEntries.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zel::options {

struct ShellFolders
{
    std::filesystem::path desktop; // the user's desktop folder
    std::filesystem::path applications; // ~/.local/share/applications
    std::filesystem::path actions; // ~/.local/share/file-manager/actions
    std::filesystem::path mimeApps; // ~/.config/mimeapps.list
    std::filesystem::path backups; // our record of the types' earlier programs
    std::filesystem::path program; // the program to start
    ContextMenuPlaces menus; // the file managers' context-menu entries, which start Zshell
};

// The user's own folders, as the desktop names them.
ShellFolders userShellFolders();

// The launcher's file name, which associations name too.
inline constexpr const char* launcherName = "zelmorand.desktop";

// Writes or removes a launcher at `folder`.
Status setLauncher(const std::filesystem::path& folder, const ShellFolders& places, bool present);

// The context-menu entry of the file managers: present or not, and set.
bool hasContextMenuEntry(const ShellFolders& places);
Status setContextMenuEntry(const ShellFolders& places, bool present);

// True when files of `mimeType` open with the program.
bool isAssociated(const ShellFolders& places, const std::string& mimeType);
// Associates the type, keeping the program it had for when it is given back; or gives it back.
Status associate(const ShellFolders& places, const std::string& mimeType);
Status restoreAssociation(const ShellFolders& places, const std::string& mimeType);

// The associations page's rows, each a type and whether it is ticked: a type that any ticked row
// names is associated, every other one given back. Rows that share a type never undo each other.
// The files are read and written once for all rows; gives the lines of what failed.
struct AssociationRow
{
    std::string mimeType;
    bool ticked = false;
};
std::vector<std::string> setAssociations(
    const ShellFolders& places, const std::vector<AssociationRow>& rows);

} // namespace zel::options
