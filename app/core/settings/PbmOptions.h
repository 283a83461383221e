// Options of PBM, PGM and PPM targets. The "PBM" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct PbmOptions
{
    static constexpr std::string_view key = "PBM";
    static std::span<const Field<PbmOptions>> fields();

    int pbm_ascii = 0;
    int pgm_ascii = 0;
    int ppm_ascii = 0;
};

} // namespace zel::core
