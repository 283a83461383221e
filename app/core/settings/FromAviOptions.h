// Which frames are taken from AVI films. The "fromAVI" group of the settings.
#pragma once

#include "core/settings/SourceRanges.h"

#include <string_view>

namespace zel::core {

struct FromAviOptions
{
    static constexpr std::string_view key = "fromAVI";
    static std::span<const Field<FromAviOptions>> fields()
    {
        return frameRangeFields<FromAviOptions>();
    }

    int extract_all = 1;
    int from_page = 0;
    int to_page = 0;
};

} // namespace zel::core
