/*
 * Ties the three stored WAV names to their members through a static table that the returned span
 * points into.
 */
#include "core/settings/WavOptions.h"

namespace zel::core {

std::span<const Field<WavOptions>> WavOptions::fields()
{
    using G = WavOptions;
    static const Field<G> table[]{
        {"stereo", &G::stereo, 1},
        {"samplesPerSec", &G::samplesPerSec},
        {"bitsPerSample", &G::bitsPerSample},
    };
    return table;
}

} // namespace zel::core
