// Which frames are taken from MPEG films. The "fromMPEG" group of the settings.
#pragma once

#include "core/settings/SourceRanges.h"

#include <string_view>

namespace zel::core {

struct FromMpegOptions
{
    static constexpr std::string_view key = "fromMPEG";
    static std::span<const Field<FromMpegOptions>> fields()
    {
        return frameRangeFields<FromMpegOptions>();
    }
    // Without a page range there is nothing to extract.
    void repair();

    int extract_all = 1;
    int from_page = 0;
    int to_page = 0;
};

} // namespace zel::core
