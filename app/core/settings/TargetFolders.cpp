/*
 * Keeps one folder list for each listed category and moves the lists between memory and the
 * profile. The table listedCategories ties a category to its member and its two section names, and
 * of(), load() and save() all work from it, so a category without a row has no list. The chosen
 * index and the file's keys count from 1, the vector from 0.
 */
#include "core/settings/TargetFolders.h"

#include "core/settings/UserFolders.h"

#include <algorithm>

namespace zel::core {

namespace {

// Where a category's list is kept: in memory and in the file.
struct Sections
{
    Category category;
    // A pointer to member, so that one constant row serves whichever TargetFolders object is at
    // hand.
    TargetFolderList TargetFolders::*list;
    std::string_view folders;
    std::string_view current;
    UserFolder firstFolder;
};

constexpr Sections listedCategories[] = {
    {Category::Images, &TargetFolders::images, "TARGET_IMAGE_PATHS", "TARGET_IMAGE_CURRENT",
        UserFolder::Pictures},
    {Category::Audio, &TargetFolders::audio, "TARGET_AUDIO_PATHS", "TARGET_AUDIO_CURRENT",
        UserFolder::Music},
    {Category::Video, &TargetFolders::video, "TARGET_VIDEO_PATHS", "TARGET_VIDEO_CURRENT",
        UserFolder::Videos},
};

const Sections* sectionsOf(Category category)
{
    for (const Sections& sections : listedCategories)
        if (sections.category == category)
            return &sections;
    return nullptr;
}

} // namespace

std::string TargetFolderList::chosenFolder() const
{
    if (current < 1 || size_t(current) > folders.size())
        return {};
    return folders[size_t(current) - 1];
}

void TargetFolderList::choose(const std::string& folder)
{
    auto found = std::find(folders.begin(), folders.end(), folder);
    // insert() may move the whole vector, so its own result replaces the old iterator. A new third
    // folder lands at offset 2 and becomes entry 3.
    if (found == folders.end())
        found = folders.insert(folders.end(), folder);
    current = int(found - folders.begin()) + 1;
}

TargetFolderList* TargetFolders::of(Category category)
{
    return const_cast<TargetFolderList*>(std::as_const(*this).of(category));
}

const TargetFolderList* TargetFolders::of(Category category) const
{
    const Sections* sections = sectionsOf(category);
    return sections ? &(this->*sections->list) : nullptr;
}

void TargetFolders::load(const ProfileFile& profile)
{
    for (const Sections& sections : listedCategories) {
        TargetFolderList& list = this->*sections.list;
        // Emptied first, or a second load would append to the folders of the first.
        list = {};
        if (!profile.hasSection(sections.folders) && !profile.hasSection(sections.current)) {
            list.choose(userFolder(sections.firstFolder).string());
            continue;
        }
        for (int key = 1;; ++key) {
            std::string folder = profile.text(sections.folders, std::to_string(key));
            if (folder.empty())
                break;
            list.folders.push_back(std::move(folder));
        }
        const int stored = profile.integer(sections.current, "current", -1);
        // Runs after the folders are read, as their count is the upper bound: a stored 5 with
        // three folders becomes 3, a negative index 0.
        list.current = std::clamp(stored < 0 ? 0 : stored, 0, int(list.folders.size()));
    }
}

void TargetFolders::save(ProfileFile& profile, Category category) const
{
    const Sections* sections = sectionsOf(category);
    if (!sections)
        return;
    const TargetFolderList& list = *of(category);
    // Removed before writing, since a list that shrank from three folders to one would otherwise
    // leave keys 2 and 3 to be read back.
    profile.removeSection(sections->folders);
    profile.addSection(sections->folders);
    for (size_t index = 0; index < list.folders.size(); ++index)
        profile.set(sections->folders, std::to_string(index + 1), list.folders[index]);
    profile.removeSection(sections->current);
    profile.setInteger(sections->current, "current", list.current);
}

void TargetFolders::saveAll(ProfileFile& profile) const
{
    for (const Sections& sections : listedCategories)
        save(profile, sections.category);
}

} // namespace zel::core
