#include "core/settings/EpsOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<EpsOptions>> EpsOptions::fields()
{
    using G = EpsOptions;
    static const std::array<Field<G>, 2> table{{
        {"eps_type", &G::eps_type},
        {"compression_type", &G::compression_type},
    }};
    return table;
}

} // namespace zel::core
