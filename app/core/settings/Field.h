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
    WrittenAtOnce, // written by the code that changes it, never at exit
    ReadOnce // taken from an older file for this run, then removed from it at the next save
};

template <class Group> struct Field
{
    std::string_view name;
    std::variant<int Group::*, std::string Group::*> member;
    std::variant<int, std::string_view> fallback = 0;
    Storage storage = Storage::Stored;
    int textLimit = 0; // letters a text may hold, the terminator excluded; 0: no limit
    std::string_view section = {}; // the group's own section when empty
};

// Cuts a UTF-8 text to at most `limit` letters: a comment of 400 Chinese letters fits a field
// of 512, as it did in the two-byte code page.
inline void cutText(std::string& text, size_t limit)
{
    size_t letters = 0;
    for (size_t index = 0; index < text.size(); ++index) {
        if ((static_cast<unsigned char>(text[index]) & 0xC0) == 0x80)
            continue;
        if (letters++ == limit) {
            text.resize(index);
            return;
        }
    }
}

template <class Group> int integerFallback(const Field<Group>& field)
{
    return std::holds_alternative<int>(field.fallback) ? std::get<int>(field.fallback) : 0;
}

template <class Group> std::string_view textFallback(const Field<Group>& field)
{
    return std::holds_alternative<std::string_view>(field.fallback)
        ? std::get<std::string_view>(field.fallback)
        : std::string_view{};
}

// Reads a group's values from `section`; a missing value takes its fallback. A group with a
// `repair()` member mends stored values that it cannot use (a zoom factor of 0 ...) afterwards.
template <class Group>
void loadFields(const ProfileFile& profile, std::string_view section,
    std::span<const Field<Group>> fields, Group& group)
{
    for (const Field<Group>& field : fields) {
        const std::string_view where = field.section.empty() ? section : field.section;
        const bool read = field.storage != Storage::NotStored;
        if (auto number = std::get_if<int Group::*>(&field.member)) {
            group.*(*number) = read ? profile.integer(where, field.name, integerFallback(field))
                                    : integerFallback(field);
        } else {
            const auto text = std::get<std::string Group::*>(field.member);
            std::string value = read ? profile.text(where, field.name, textFallback(field))
                                     : std::string(textFallback(field));
            if (field.textLimit > 0)
                cutText(value, size_t(field.textLimit));
            group.*text = std::move(value);
        }
    }
    if constexpr (requires { group.repair(); })
        group.repair();
}

// Writes the values of a group into `section`: those written at exit, and with `atOnceToo` those
// that the program writes at once as well. Not inlined: the compiler would otherwise look into
// string members that a group without texts does not have.
template <class Group>
[[gnu::noinline]] void writeFields(ProfileFile& profile, std::string_view section,
    std::span<const Field<Group>> fields, const Group& group, bool atOnceToo)
{
    profile.addSection(section);
    for (const Field<Group>& field : fields) {
        const std::string_view where = field.section.empty() ? section : field.section;
        if (field.storage == Storage::ReadOnce)
            profile.remove(where, field.name);
        const bool written = field.storage == Storage::Stored
            || (atOnceToo && field.storage == Storage::WrittenAtOnce);
        if (!written)
            continue;
        if (auto number = std::get_if<int Group::*>(&field.member))
            profile.setInteger(where, field.name, group.*(*number));
        else
            profile.set(where, field.name, group.*std::get<std::string Group::*>(field.member));
    }
}

// Writes the stored values of a group into `section`.
template <class Group>
void saveFields(ProfileFile& profile, std::string_view section,
    std::span<const Field<Group>> fields, const Group& group)
{
    writeFields(profile, section, fields, group, false);
}

// Writes every fallback of a group, as setup does for a new user: the values written at exit and
// those that the program writes at once.
template <class Group>
void writeDefaults(
    ProfileFile& profile, std::string_view section, std::span<const Field<Group>> fields)
{
    Group defaults{};
    const ProfileFile empty;
    loadFields(empty, section, fields, defaults);
    writeFields(profile, section, fields, defaults, true);
}

} // namespace zel::core
