/*
 * Gives the table of the group's two stored integers; both become 0 when missing from the profile.
 */
#include "core/settings/EpsOptions.h"

namespace zel::core {

std::span<const Field<EpsOptions>> EpsOptions::fields()
{
    using G = EpsOptions;
    static const Field<G> table[]{
        {"eps_type", &G::eps_type},
        {"compression_type", &G::compression_type},
    };
    return table;
}

} // namespace zel::core
