/*
 * Looks a main setting up by name in the field table and reads or writes it through the pointer to
 * member that its row holds. The getters give the caller's fallback, and the setters return false
 * without a change, both when no row has the name and when the row is of another type.
 */
#include "browser/SettingsAccess.h"

#include "base/Text.h"

namespace zel::browser {

namespace {

using Row = core::Field<core::MainSettings>;

// Names match without regard to case, and the first match in the table wins.
const Row* findRow(std::string_view name)
{
    for (const Row& row : core::MainSettings::fields())
        if (equalsIgnoringCase(row.name, name))
            return &row;
    return nullptr;
}

} // namespace

int mainInteger(const core::MainSettings& settings, std::string_view name, int fallback)
{
    const Row* row = findRow(name);
    if (row == nullptr)
        return fallback;
    // `get_if` gives null when the row holds another type, so a text setting asked for as a number
    // ends at the fallback.
    if (auto member = std::get_if<int core::MainSettings::*>(&row->member))
        return settings.*(*member);
    return fallback;
}

std::string mainText(
    const core::MainSettings& settings, std::string_view name, std::string_view fallback)
{
    const Row* row = findRow(name);
    if (row == nullptr)
        return std::string(fallback);
    if (auto member = std::get_if<std::string core::MainSettings::*>(&row->member))
        return settings.*(*member);
    return std::string(fallback);
}

bool setMainInteger(core::MainSettings& settings, std::string_view name, int value)
{
    const Row* row = findRow(name);
    if (row == nullptr)
        return false;
    auto member = std::get_if<int core::MainSettings::*>(&row->member);
    if (member == nullptr)
        return false;
    settings.*(*member) = value;
    return true;
}

bool setMainText(core::MainSettings& settings, std::string_view name, std::string_view value)
{
    const Row* row = findRow(name);
    if (row == nullptr)
        return false;
    auto member = std::get_if<std::string core::MainSettings::*>(&row->member);
    if (member == nullptr)
        return false;
    settings.*(*member) = std::string(value);
    return true;
}

} // namespace zel::browser
