#include "core/settings/WavOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<WavOptions>> WavOptions::fields()
{
    using G = WavOptions;
    static const std::array<Field<G>, 3> table{{
        {"stereo", &G::stereo, 1},
        {"samplesPerSec", &G::samplesPerSec},
        {"bitsPerSample", &G::bitsPerSample},
    }};
    return table;
}

} // namespace zel::core
