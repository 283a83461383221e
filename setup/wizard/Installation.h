// Installing for one user: the files that the manifest of the built tree lists are copied from
// setup's own tree into the chosen folder, the settings get their defaults, and the chosen
// desktop entries are written. Everything written is recorded, so that uninstalling removes
// exactly that and nothing else.
#pragma once

#include "base/Result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zel::setup {

namespace fs = std::filesystem;

struct InstallTasks
{
    bool startMenu = true;
    bool programs = false;
    bool sendTo = false;
    bool desktop = true;
    bool shellExtension = false;
};

// Where things go: the chosen folder and the user's own folders.
struct InstallPlaces
{
    fs::path source; // the tree setup runs from: bin, lib, share/zelmorand/manifest.txt
    fs::path target; // the install folder
    fs::path settingsFile; // registry.ini
    fs::path applications; // ~/.local/share/applications
    fs::path desktop; // the desktop folder
    fs::path dataHome; // ~/.local/share
    fs::path configHome; // ~/.config
};

// The user's folders, as the desktop names them, with this source and target.
InstallPlaces userPlaces(const fs::path& source, const fs::path& target);

// The files of the manifest, relative to the tree.
Result<std::vector<fs::path>> readManifest(const fs::path& tree);

// Called before each file is copied: its number from 1, the count and its name.
using CopyProgress = std::function<void(int, int, const fs::path&)>;

struct InstallReport
{
    std::vector<std::string> problems; // a line for each file or step that failed
};

// Copies, writes the defaults and the entries. Failures are reported file by file and do not stop
// the installation.
InstallReport install(
    const InstallPlaces& places, const InstallTasks& tasks, const CopyProgress& progress);

// The record of what an installation wrote, in the install folder.
fs::path installRecord(const fs::path& target);

// Removes what the record lists, then the record; gives back the file types and the user's
// Thunar actions; empty folders that the removal leaves inside the install folder go too.
InstallReport uninstall(const InstallPlaces& places);

// Our own file types, for picture extensions that the desktop's types do not know.
struct OwnType
{
    std::string name; // "application/x-zelmorand-abc"
    std::string extension; // ".abc"
};
std::vector<OwnType> ownTypes();

// The shared-MIME-info package that declares them.
std::string mimePackage(const std::vector<OwnType>& types);

} // namespace zel::setup
