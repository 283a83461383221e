// Which pages are read from XIF files. The "XIF" group of the settings.
#pragma once

#include "core/settings/SourceRanges.h"

#include <string_view>

namespace zel::core {

struct XifOptions
{
    static constexpr std::string_view key = "XIF";
    static std::span<const Field<XifOptions>> fields() { return pageRangeFields<XifOptions>(); }

    int from_page = 0;
    int to_page = 0;
    int all_pages = 1;
};

} // namespace zel::core
