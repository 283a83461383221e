// Sound options of ASF targets, kept from run to run. The "ASF" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct AsfOptions
{
    static constexpr std::string_view key = "ASF";
    static std::span<const Field<AsfOptions>> fields();

    int stereo = 0;
    int mono = 0;
    int samplesPerSec = 0;
    int bitsPerSample = 0;
};

} // namespace zel::core
