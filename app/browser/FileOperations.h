// Copying, moving, renaming and deleting the files of the file list. Nothing is lost on the way:
// a source goes only after its copy is whole on the disk and is not the source itself, and an
// existing target is replaced only when the user's choice says so.
#pragma once

#include "base/Result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zel::browser {

enum class ClashChoice
{
    Replace,
    Skip,
    Stop,
};

struct TransferReport
{
    std::vector<std::filesystem::path> done; // the targets written
    std::vector<std::string> failures; // one readable line each
    bool stopped = false;
};

// Copies (or moves) each file into `folder`. `onClash` decides for a target that exists.
TransferReport transferFiles(const std::vector<std::filesystem::path>& files,
    const std::filesystem::path& folder, bool move,
    const std::function<ClashChoice(const std::filesystem::path&)>& onClash, bool readOnly = false);

// Renames a file within its folder; a new name without an extension keeps the old extension.
// An existing target is never replaced. Gives the new path.
Result<std::filesystem::path> renameWithin(
    const std::filesystem::path& file, const std::string& newName);

// Moves a file to another name, in any folder. An existing target is replaced only when
// `replace` says so, and never when it is the file itself; across file systems the copy is whole
// on the disk before the source goes.
Result<std::filesystem::path> renameTo(
    const std::filesystem::path& file, const std::filesystem::path& target, bool replace);

// The batch rename's new names: `template` up to its first '#' with the row's number in as many
// digits as the template has '#' (at most 5), "_" before the number when `underscore`, and each
// name's own extension. Without a '#' nothing is renamed (an empty list).
std::vector<std::string> numberedNames(
    const std::vector<std::string>& names, const std::string& pattern, bool underscore);
// The case actions of the batch rename: 0 none; 1, 2, 3 lower case of the base name, the
// extension, both; 4, 5, 6 upper case of the same.
std::string changedCase(const std::string& name, int action);

// Deletes a file for good. A file without write permission counts as read-only and stays.
Status removeFile(const std::filesystem::path& file);

// Makes a new folder inside `parent`; the name must be a plain name.
Result<std::filesystem::path> makeFolder(
    const std::filesystem::path& parent, const std::string& name);

} // namespace zel::browser
