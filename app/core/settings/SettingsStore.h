// The settings store: one text file in the user's configuration folder that holds the main section
// and one section for each group, with the value names that the rest of the program uses.
#pragma once

#include "base/ProfileFile.h"
#include "base/Result.h"
#include "core/settings/Settings.h"

#include <filesystem>
#include <string_view>

namespace zel::core {

class SettingsStore
{
public:
    // `file` is the settings file; `installPath` is where the program's own data lies.
    SettingsStore(std::filesystem::path file, std::filesystem::path installPath);

    // The user's store: $XDG_CONFIG_HOME/Zelmorand/registry.ini (~/.config when unset).
    static std::filesystem::path userFile();
    // The folder of the user's profile files (mru.ini, TargetPaths.ini, effects.ini ...).
    static std::filesystem::path userFolder();

    // Every group; a missing file or value takes the defaults of the field tables.
    Result<Settings> load() const;
    // Every stored group, written atomically.
    Status save(const Settings& settings) const;
    // Writes a few values of the main section at once, leaving the rest of the file as it is.
    Status saveNow(std::string_view section, std::string_view name, std::string_view value) const;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::filesystem::path installPath_;
};

} // namespace zel::core
