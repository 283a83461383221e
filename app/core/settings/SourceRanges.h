// The part of a many-picture source that a reader takes: the frames of a film or the pages of a
// document, all of them or those from `from_page` to `to_page`. Each kind of source keeps its own
// group of the settings, with the same members stored under the same names; these are the field
// tables of those groups.
#pragma once

#include "core/settings/Field.h"

#include <span>

namespace zel::core {

// The "fromASF", "fromAVI" and "fromMPEG" groups: `extract_all`, `from_page` and `to_page`.
template <class Group> std::span<const Field<Group>> frameRangeFields()
{
    static const Field<Group> table[]{
        {"extract_all", &Group::extract_all, 1},
        {"from_page", &Group::from_page},
        {"to_page", &Group::to_page},
    };
    return table;
}

// The "PS" and "XIF" groups: `from_page`, `to_page` and `all_pages`.
template <class Group> std::span<const Field<Group>> pageRangeFields()
{
    static const Field<Group> table[]{
        {"from_page", &Group::from_page},
        {"to_page", &Group::to_page},
        {"all_pages", &Group::all_pages, 1},
    };
    return table;
}

} // namespace zel::core
