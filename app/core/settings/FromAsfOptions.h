// Which frames are taken from ASF films. The "fromASF" group of the settings.
#pragma once

#include "core/settings/SourceRanges.h"

#include <string_view>

namespace zel::core {

struct FromAsfOptions : FrameRange
{
    static constexpr std::string_view key = "fromASF";
    static std::span<const Field<FromAsfOptions>> fields()
    {
        return frameRangeFields<FromAsfOptions>();
    }
};

} // namespace zel::core
