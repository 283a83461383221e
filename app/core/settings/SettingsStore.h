// The settings store: one text file in the user's configuration folder that holds the main section
// and one section for each group, with the value names that the rest of the program uses. The
// profile files (the effects file, "TargetPaths.ini", "mru.ini" ...) lie in the same folder.
#pragma once

#include "base/ProfileFile.h"
#include "base/Result.h"
#include "core/settings/Settings.h"

#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace zel::core {

class SettingsStore
{
public:
    // `file` is the settings file, whose folder holds the profile files; `installPath` is where
    // the program lies (its data in "share/zelmorand" below it).
    SettingsStore(std::filesystem::path file, std::filesystem::path installPath);

    // The user's store: $XDG_CONFIG_HOME/Zelmorand/registry.ini (~/.config when unset).
    static std::filesystem::path userFile();
    // The folder of the user's profile files (mru.ini, TargetPaths.ini, effects.ini ...).
    static std::filesystem::path userFolder();

    // Every group, the effects file and the target-folder lists; a missing file or value takes
    // the defaults of the field tables. Fails only for a file that cannot be read.
    Result<Settings> load() const;
    // Every stored group, the effects file and the target-folder lists, each file written
    // atomically; sections and values that are missing are created.
    Status save(const Settings& settings) const;

    // Writes values of one section at once, leaving the rest of the file as it is; the empty
    // section is the main one.
    Status saveNow(std::string_view section, std::string_view name, std::string_view value) const;
    Status saveNow(std::string_view section,
        std::initializer_list<std::pair<std::string_view, std::string_view>> values) const;
    // Writes one group at once (the capture options when the capture dialog closes ...).
    template <class Group> Status saveGroupNow(const Group& group) const
    {
        return change([&](ProfileFile& profile) {
            saveFields<Group>(profile, sectionOf(Group::key), Group::fields(), group);
        });
    }
    // Rewrites the target-folder list of one category at once.
    Status saveTargetFolders(const TargetFolders& folders, Category category) const;

    // The batch effects of an effects file: a missing file or value reads as 0.
    static Result<FilterSettings> loadEffects(const std::filesystem::path& file);
    // Writes every value of the effects file, keeping the file's other lines.
    static Status saveEffects(const FilterSettings& filters, const std::filesystem::path& file);

    const std::filesystem::path& file() const { return file_; }
    // A profile file of the user's folder: profilePath("mru.ini").
    std::filesystem::path profilePath(std::string_view name) const;
    // The program's own data; the program cannot run without it.
    std::filesystem::path dataFolder() const;

    // The main section is named after the program.
    static std::string_view sectionOf(std::string_view key);

private:
    template <class Change> Status change(Change&& apply) const
    {
        auto profile = ProfileFile::load(file_, ProfileFile::LineBreaks::Escaped);
        if (!profile)
            return fail(profile.error());
        apply(*profile);
        return saved(profile->save(file_));
    }
    Status saved(Status status) const;
    void placeDefaults(Settings& settings, bool textureStored) const;

    std::filesystem::path file_;
    std::filesystem::path installPath_;
};

} // namespace zel::core
