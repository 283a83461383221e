#include "core/settings/PbmOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<PbmOptions>> PbmOptions::fields()
{
    using G = PbmOptions;
    static const std::array<Field<G>, 3> table{{
        {"pbm_ascii", &G::pbm_ascii},
        {"pgm_ascii", &G::pgm_ascii},
        {"ppm_ascii", &G::ppm_ascii},
    }};
    return table;
}

} // namespace zel::core
