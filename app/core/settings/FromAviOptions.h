// Which frames are taken from AVI films. The "fromAVI" group of the settings.
#pragma once

#include "core/settings/SourceRanges.h"

#include <string_view>

namespace zel::core {

struct FromAviOptions : FrameRange
{
    static constexpr std::string_view key = "fromAVI";
    static std::span<const Field<FromAviOptions>> fields()
    {
        return frameRangeFields<FromAviOptions>();
    }
};

} // namespace zel::core
