// Which pages are read from PostScript files. The "PS" group of the settings.
#pragma once

#include "core/settings/SourceRanges.h"

#include <string_view>

namespace zel::core {

struct PsOptions : PageRange
{
    static constexpr std::string_view key = "PS";
    static std::span<const Field<PsOptions>> fields() { return pageRangeFields<PsOptions>(); }
};

} // namespace zel::core
