// Options of AVI targets made from pictures. The "AVI" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct AviOptions
{
    static constexpr std::string_view key = "AVI";
    static std::span<const Field<AviOptions>> fields();

    int background_color = 0;
    int encode = 0;
    int fit = 0;
    int predefined = 0;
    int frames_per_second = 0;
    int dwInterleaveEvery = 0;
    int dwKeyFrameEvery = 0;
    int dwQuality = 0;
    int typeAviCompression = 0;
};

} // namespace zel::core
