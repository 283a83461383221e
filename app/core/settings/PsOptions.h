// Which pages are read from PostScript files. The "PS" group of the settings.
#pragma once

#include "core/settings/SourceRanges.h"

#include <string_view>

namespace zel::core {

struct PsOptions
{
    static constexpr std::string_view key = "PS";
    static std::span<const Field<PsOptions>> fields() { return pageRangeFields<PsOptions>(); }

    int from_page = 0;
    int to_page = 0;
    int all_pages = 1;
};

} // namespace zel::core
