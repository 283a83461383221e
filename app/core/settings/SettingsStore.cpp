#include "core/settings/SettingsStore.h"

#include <cstdlib>

namespace zel::core {

namespace {

std::filesystem::path configurationHome()
{
    if (const char* given = std::getenv("XDG_CONFIG_HOME"); given && *given == '/')
        return given;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "/tmp") / ".config";
}

// The main section is named after the program, as its key was.
std::string_view sectionOf(std::string_view key)
{
    return key.empty() ? std::string_view("Zelmorand") : key;
}

} // namespace

SettingsStore::SettingsStore(std::filesystem::path file, std::filesystem::path installPath)
    : file_(std::move(file))
    , installPath_(std::move(installPath))
{
}

std::filesystem::path SettingsStore::userFolder()
{
    return configurationHome() / "Zelmorand";
}

std::filesystem::path SettingsStore::userFile()
{
    return userFolder() / "registry.ini";
}

Result<Settings> SettingsStore::load() const
{
    auto profile = ProfileFile::load(file_, ProfileFile::LineBreaks::Escaped);
    if (!profile)
        return fail(profile.error());
    Settings settings;
    forEachGroup(settings, [&](auto& group) {
        using Group = std::remove_cvref_t<decltype(group)>;
        loadFields<Group>(*profile, sectionOf(Group::key), Group::fields(), group);
    });
    settings.main.installPath = installPath_.string();
    if (settings.main.pathTemp.empty())
        settings.main.pathTemp = std::filesystem::temp_directory_path().string();
    if (settings.main.thumbnail_size == 0)
        settings.main.thumbnail_size = 80;
    return settings;
}

Status SettingsStore::save(const Settings& settings) const
{
    auto profile = ProfileFile::load(file_, ProfileFile::LineBreaks::Escaped);
    if (!profile)
        return fail(profile.error());
    forEachGroup(settings, [&](const auto& group) {
        using Group = std::remove_cvref_t<decltype(group)>;
        saveFields<Group>(*profile, sectionOf(Group::key), Group::fields(), group);
    });
    return profile->save(file_);
}

Status SettingsStore::saveNow(
    std::string_view section, std::string_view name, std::string_view value) const
{
    auto profile = ProfileFile::load(file_, ProfileFile::LineBreaks::Escaped);
    if (!profile)
        return fail(profile.error());
    profile->set(sectionOf(section), name, value);
    return profile->save(file_);
}

} // namespace zel::core
