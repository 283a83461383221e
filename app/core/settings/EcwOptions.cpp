/*
 * Gives the table of the group's stored integers; a missing ratio becomes 20, the other two 0.
 */
#include "core/settings/EcwOptions.h"

namespace zel::core {

std::span<const Field<EcwOptions>> EcwOptions::fields()
{
    using G = EcwOptions;
    static const Field<G> table[]{
        {"ratio", &G::ratio, 20},
        {"speed", &G::speed},
        {"type", &G::type},
    };
    return table;
}

} // namespace zel::core
