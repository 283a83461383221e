#include "core/settings/SettingsStore.h"

#include "core/settings/UserFolders.h"

#include <algorithm>
#include <type_traits>

namespace zel::core {

namespace {

template <class Group> constexpr bool inEffectsFile = std::is_same_v<Group, FilterSettings>;

// Groups that keep their values themselves rather than in a field table.
template <class Group> constexpr bool keepsItself = requires(Group group, const ProfileFile& in)
{
    group.load(in, std::string_view{});
};

constexpr std::string_view windowPlace[]
    = {"last_top_position", "last_left_position", "last_width", "last_height"};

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

std::string_view SettingsStore::sectionOf(std::string_view key)
{
    return key.empty() ? std::string_view("Zelmorand") : key;
}

std::filesystem::path SettingsStore::profilePath(std::string_view name) const
{
    return file_.parent_path() / std::filesystem::path(std::string(name));
}

std::filesystem::path SettingsStore::dataFolder() const
{
    return installPath_ / "share" / "zelmorand";
}

Status SettingsStore::saved(Status status) const
{
    if (!status)
        return fail("设置无法保存到 " + file_.string() + "：" + status.message());
    return status;
}

void SettingsStore::placeDefaults(Settings& settings, bool textureStored) const
{
    MainSettings& main = settings.main;
    main.installPath = installPath_.string();
    // The effects file lies in the user's folder unless the user chose another by its full path.
    if (main.iniEffectsPath.empty())
        main.iniEffectsPath = profilePath("effects.ini").string();
    else if (std::filesystem::path(main.iniEffectsPath).is_relative())
        main.iniEffectsPath = profilePath(main.iniEffectsPath).string();
    // A texture never stored is the installed one; an empty one stored is a background colour.
    if (main.main_texture_file.empty() && !textureStored)
        main.main_texture_file = (dataFolder() / "Textures" / "TexZelm055.jpg").string();
}

Result<Settings> SettingsStore::load() const
{
    auto profile = ProfileFile::load(file_, ProfileFile::LineBreaks::Escaped);
    if (!profile)
        return fail(profile.error());
    Settings settings;
    forEachGroup(settings, [&](auto& group) {
        using Group = std::remove_cvref_t<decltype(group)>;
        if constexpr (keepsItself<Group>)
            group.load(*profile, sectionOf(Group::key));
        else if constexpr (!inEffectsFile<Group>)
            loadFields<Group>(*profile, sectionOf(Group::key), Group::fields(), group);
    });
    // One value serves the IFF and the LBM groups; the LBM section is read last.
    settings.iff.type_iff = profile->integer(LbmOptions::key, "type_iff", settings.iff.type_iff);
    placeDefaults(settings, profile->hasValue(sectionOf(MainSettings::key), "main_texture_file"));

    auto filters = loadEffects(settings.main.iniEffectsPath);
    if (!filters)
        return fail(filters.error());
    settings.filters = std::move(*filters);

    auto targets
        = ProfileFile::load(profilePath(TargetFolders::fileName), ProfileFile::LineBreaks::Escaped);
    if (!targets)
        return fail(targets.error());
    settings.targetFolders.load(*targets);
    // The chosen entry of each list is the category's target folder; the source file's own
    // folder leaves the field as it was, for the list's index says so.
    for (auto [list, folder] :
        {std::pair{&settings.targetFolders.images, &settings.main.pathSaveImages},
            std::pair{&settings.targetFolders.audio, &settings.main.pathSaveAudio},
            std::pair{&settings.targetFolders.video, &settings.main.pathSaveVideo}})
        if (!list->chosenFolder().empty())
            *folder = list->chosenFolder();
    settings.modules = OptionalModules::probe();
    return settings;
}

Status SettingsStore::save(const Settings& settings) const
{
    auto stored = change([&](ProfileFile& profile) {
        const ProfileFile before = profile;
        forEachGroup(settings, [&](const auto& group) {
            using Group = std::remove_cvref_t<decltype(group)>;
            if constexpr (keepsItself<Group>)
                group.save(profile, sectionOf(Group::key));
            else if constexpr (!inEffectsFile<Group>)
                saveFields<Group>(profile, sectionOf(Group::key), Group::fields(), group);
        });
        profile.setInteger(LbmOptions::key, "type_iff", settings.iff.type_iff);
        // Without "remember the position" the stored place of the window stays as it was.
        if (settings.main.remember_last_position == 0) {
            const std::string_view main = sectionOf(MainSettings::key);
            for (const std::string_view name : windowPlace) {
                if (auto old = before.value(main, name))
                    profile.set(main, name, *old);
                else
                    profile.remove(main, name);
            }
        }
    });
    if (!stored)
        return stored;
    if (auto effects = saveEffects(settings.filters, settings.main.iniEffectsPath); !effects)
        return effects;
    auto targets
        = ProfileFile::load(profilePath(TargetFolders::fileName), ProfileFile::LineBreaks::Escaped);
    if (!targets)
        return fail(targets.error());
    settings.targetFolders.saveAll(*targets);
    return saved(targets->save(profilePath(TargetFolders::fileName)));
}

Status SettingsStore::saveNow(
    std::string_view section, std::string_view name, std::string_view value) const
{
    return saveNow(section, {{name, value}});
}

Status SettingsStore::saveNow(std::string_view section,
    std::initializer_list<std::pair<std::string_view, std::string_view>> values) const
{
    return change([&](ProfileFile& profile) {
        for (const auto& [name, value] : values)
            profile.set(sectionOf(section), name, value);
    });
}

Status SettingsStore::saveTargetFolders(const TargetFolders& folders, Category category) const
{
    const std::filesystem::path path = profilePath(TargetFolders::fileName);
    auto profile = ProfileFile::load(path, ProfileFile::LineBreaks::Escaped);
    if (!profile)
        return fail(profile.error());
    folders.save(*profile, category);
    if (auto written = profile->save(path); !written)
        return fail("目标文件夹列表无法保存到 " + path.string() + "：" + written.message());
    return ok();
}

Result<FilterSettings> SettingsStore::loadEffects(const std::filesystem::path& file)
{
    auto profile = ProfileFile::load(file, ProfileFile::LineBreaks::Escaped);
    if (!profile)
        return fail(profile.error());
    FilterSettings filters;
    loadFields<FilterSettings>(*profile, FilterSettings::key, FilterSettings::fields(), filters);
    return filters;
}

Status SettingsStore::saveEffects(const FilterSettings& filters, const std::filesystem::path& file)
{
    auto profile = ProfileFile::load(file, ProfileFile::LineBreaks::Escaped);
    if (!profile)
        return fail(profile.error());
    saveFields<FilterSettings>(*profile, FilterSettings::key, FilterSettings::fields(), filters);
    if (auto written = profile->save(file); !written)
        return fail("效果文件无法保存到 " + file.string() + "：" + written.message());
    return ok();
}

} // namespace zel::core
