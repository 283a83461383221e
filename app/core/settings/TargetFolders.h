// TargetFolders: the user's list of target folders for each of the image, audio and video
// categories, and which entry is chosen, kept in the profile file "TargetPaths.ini". Entry 0 of a
// list is always the source file's own folder; entries 1 ... n are the folders.
#pragma once

#include "base/ProfileFile.h"
#include "core/formats/Category.h"

#include <string>
#include <string_view>
#include <vector>

namespace zel::core {

struct TargetFolderList
{
    std::vector<std::string> folders; // entries 1 ... n
    int current = 0; // 0: the source file's own folder; n: folders[n - 1]; -1: none chosen

    // The chosen folder; empty for the source file's own folder or when none is chosen.
    std::string chosenFolder() const;
    // Adds a folder (or finds it) and chooses it.
    void choose(const std::string& folder);
    bool operator==(const TargetFolderList&) const = default;
};

struct TargetFolders
{
    static constexpr std::string_view fileName = "TargetPaths.ini";

    TargetFolderList images;
    TargetFolderList audio;
    TargetFolderList video;

    // The list of a category; null for text and resources, which have none.
    TargetFolderList* of(Category category);
    const TargetFolderList* of(Category category) const;

    // A category without a section in the file starts with the user's own folder of that kind,
    // chosen. A list ends at its first missing or empty key; a chosen index beyond it is clamped.
    void load(const ProfileFile& profile);
    // Rewrites the sections of one category whole.
    void save(ProfileFile& profile, Category category) const;
    void saveAll(ProfileFile& profile) const;
    bool operator==(const TargetFolders&) const = default;
};

} // namespace zel::core
