/*
 * Pairs the five MP3 settings names with their members; no row gives a default, as the members all
 * start at 0.
 */
#include "core/settings/Mp3Options.h"

namespace zel::core {

std::span<const Field<Mp3Options>> Mp3Options::fields()
{
    using G = Mp3Options;
    static const Field<G> table[]{
        {"disable_vbr", &G::disable_vbr},
        {"high_quality", &G::high_quality},
        {"mono", &G::mono},
        {"samplesPerSec", &G::samplesPerSec},
        {"bitsPerSample", &G::bitsPerSample},
    };
    return table;
}

} // namespace zel::core
