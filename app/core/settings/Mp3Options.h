// Options of MP3 targets. The "MP3" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct Mp3Options
{
    static constexpr std::string_view key = "MP3";
    static std::span<const Field<Mp3Options>> fields();

    int disable_vbr = 0;
    int high_quality = 0;
    int mono = 0;
    int samplesPerSec = 0;
    int bitsPerSample = 0;
};

} // namespace zel::core
