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

// Deletes a file for good. A file without write permission counts as read-only and stays.
Status removeFile(const std::filesystem::path& file);

// Makes a new folder inside `parent`; the name must be a plain name.
Result<std::filesystem::path> makeFolder(
    const std::filesystem::path& parent, const std::string& name);

} // namespace zel::browser
