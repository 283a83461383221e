// The field table of a settings group: each row names a stored value, the member that holds it,
// the value it takes when it is missing (the same value that setup writes) and how it is stored.
// Loading, saving, setup and the tests all read these tables; no value is named twice.
#pragma once

#include "base/ProfileFile.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace zel::core {

enum class Storage
{
    Stored, // read at start, written at exit
    ReadOnly, // read, never written (installPath)
    NotStored, // lives in memory only
    WrittenAtOnce // written by the code that changes it, never at exit
};

template <class Group> struct Field
{
    std::string_view name;
    std::variant<int Group::*, std::string Group::*> member;
    std::variant<int, std::string_view> fallback = 0;
    Storage storage = Storage::Stored;
    int textLimit = 0; // bytes a text may hold, the terminator excluded; 0: no limit
};

// Reads a group's values from `section`; a missing value takes its fallback.
template <class Group>
void loadFields(const ProfileFile& profile, std::string_view section,
    std::span<const Field<Group>> fields, Group& group)
{
    for (const Field<Group>& field : fields) {
        if (field.storage == Storage::NotStored) {
            if (auto number = std::get_if<int Group::*>(&field.member))
                group.*(*number) = std::get<int>(field.fallback);
            continue;
        }
        if (auto number = std::get_if<int Group::*>(&field.member)) {
            const int fallback
                = std::holds_alternative<int>(field.fallback) ? std::get<int>(field.fallback) : 0;
            group.*(*number) = profile.integer(section, field.name, fallback);
        } else {
            const auto text = std::get<std::string Group::*>(field.member);
            const std::string_view fallback
                = std::holds_alternative<std::string_view>(field.fallback)
                ? std::get<std::string_view>(field.fallback)
                : std::string_view{};
            std::string value = profile.text(section, field.name, fallback);
            if (field.textLimit > 0 && value.size() > size_t(field.textLimit))
                value.resize(size_t(field.textLimit));
            group.*text = std::move(value);
        }
    }
}

// Writes the stored values of a group into `section`.
template <class Group>
void saveFields(ProfileFile& profile, std::string_view section,
    std::span<const Field<Group>> fields, const Group& group)
{
    profile.addSection(section);
    for (const Field<Group>& field : fields) {
        if (field.storage != Storage::Stored)
            continue;
        if (auto number = std::get_if<int Group::*>(&field.member))
            profile.setInteger(section, field.name, group.*(*number));
        else
            profile.set(section, field.name, group.*std::get<std::string Group::*>(field.member));
    }
}

// Writes every fallback of a group, as setup does for a new user.
template <class Group>
void writeDefaults(
    ProfileFile& profile, std::string_view section, std::span<const Field<Group>> fields)
{
    Group defaults{};
    ProfileFile empty;
    loadFields(empty, section, fields, defaults);
    saveFields(profile, section, fields, defaults);
}

} // namespace zel::core
