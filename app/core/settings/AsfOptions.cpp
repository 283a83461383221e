/*
 * Pairs the names of the ASF sound options with their struct members in one static table that the
 * returned span points into.
 */
#include "core/settings/AsfOptions.h"

namespace zel::core {

std::span<const Field<AsfOptions>> AsfOptions::fields()
{
    using G = AsfOptions;
    static const Field<G> table[]{
        {"stereo", &G::stereo},
        {"mono", &G::mono},
        {"samplesPerSec", &G::samplesPerSec},
        {"bitsPerSample", &G::bitsPerSample},
    };
    return table;
}

} // namespace zel::core
