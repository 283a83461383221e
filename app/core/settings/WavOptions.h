// Options of WAV targets. The "WAV" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct WavOptions
{
    static constexpr std::string_view key = "WAV";
    static std::span<const Field<WavOptions>> fields();

    int stereo = 1; // 0 writes one channel
    int samplesPerSec = 0;
    int bitsPerSample = 0;
};

} // namespace zel::core
