// Options of the BladeEnc MP3 encoder and where its program lies. The "plug\BLADE" group of the
// settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct BladeOptions
{
    static constexpr std::string_view key = "plug\\BLADE";
    static std::span<const Field<BladeOptions>> fields();

    int bitrate = 0;
    int crc = 0;
    int downmix = 0;
    std::string path;
};

} // namespace zel::core
