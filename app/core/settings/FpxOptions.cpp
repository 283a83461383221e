/*
 * Gives the table of the group's two stored integers; a missing factor becomes 75, a missing
 * compress 1.
 */
#include "core/settings/FpxOptions.h"

namespace zel::core {

std::span<const Field<FpxOptions>> FpxOptions::fields()
{
    using G = FpxOptions;
    static const Field<G> table[]{
        {"factor", &G::factor, 75},
        {"compress", &G::compress, 1},
    };
    return table;
}

} // namespace zel::core
