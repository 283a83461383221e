/*
 * Gives the table of the group's three stored integers; a missing nbcolors becomes 256, the other
 * two 0.
 */
#include "core/settings/IcoOptions.h"

namespace zel::core {

std::span<const Field<IcoOptions>> IcoOptions::fields()
{
    using G = IcoOptions;
    static const Field<G> table[]{
        {"nbcolors", &G::nbcolors, 256},
        {"size", &G::size},
        {"extract_all", &G::extract_all},
    };
    return table;
}

} // namespace zel::core
