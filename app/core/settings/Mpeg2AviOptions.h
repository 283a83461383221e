// Options of MPEG to AVI conversion, kept from run to run. The "MPEG2AVI" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct Mpeg2AviOptions
{
    static constexpr std::string_view key = "MPEG2AVI";
    static std::span<const Field<Mpeg2AviOptions>> fields();

    int autosplit = 0;
    int nbMo = 0;
    int half_resolution = 0;
    int frame_rate = 1;
    int video_decoding = 0;
};

} // namespace zel::core
