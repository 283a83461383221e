// Which frames are taken from ASF films. The "fromASF" group of the settings.
#pragma once

#include "core/settings/SourceRanges.h"

#include <string_view>

namespace zel::core {

struct FromAsfOptions
{
    static constexpr std::string_view key = "fromASF";
    static std::span<const Field<FromAsfOptions>> fields()
    {
        return frameRangeFields<FromAsfOptions>();
    }

    int extract_all = 1;
    int from_page = 0;
    int to_page = 0;
};

} // namespace zel::core
