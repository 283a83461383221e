/*
 * Pairs the three ASCII switches for PBM, PGM and PPM with their members, all 0 at first.
 */
#include "core/settings/PbmOptions.h"

namespace zel::core {

std::span<const Field<PbmOptions>> PbmOptions::fields()
{
    using G = PbmOptions;
    static const Field<G> table[]{
        {"pbm_ascii", &G::pbm_ascii},
        {"pgm_ascii", &G::pgm_ascii},
        {"ppm_ascii", &G::ppm_ascii},
    };
    return table;
}

} // namespace zel::core
