// Favorites: the user's favourite folders, at most twenty named rows in the order the user made
// them. The "Favorites" group of the settings keeps each row as "name|folder" under "0", "1" ...
#pragma once

#include "base/ProfileFile.h"
#include "base/Result.h"
#include "core/settings/Field.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zel::core {

struct FavoriteEntry
{
    std::string name;
    std::string folder;
    bool operator==(const FavoriteEntry&) const = default;
};

struct Favorites
{
    static constexpr std::string_view key = "Favorites";
    static constexpr size_t capacity = 20;
    static constexpr size_t nameLimit = 255; // letters
    // The rows are not single values: the group reads and writes them itself.
    static std::span<const Field<Favorites>> fields() { return {}; }

    std::vector<FavoriteEntry> entries;

    // A name may hold anything but "|", which ends it in the stored row, and may not be empty.
    static Status checkName(std::string_view name);
    Status add(std::string_view name, std::string_view folder);
    Status rename(size_t row, std::string_view name);
    void remove(size_t row);

    // Reads the rows "0", "1" ... up to the first missing one. The text before the first "|" is
    // the name and the rest the folder; a row without "|" stays empty but counts.
    void load(const ProfileFile& profile, std::string_view section);
    // Rewrites the section whole: exactly the rows "0" to count - 1.
    void save(ProfileFile& profile, std::string_view section) const;
};

} // namespace zel::core
