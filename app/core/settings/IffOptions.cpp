/*
 * Gives the table of the group's two stored integers; a missing compress becomes 1, type_iff 0.
 */
#include "core/settings/IffOptions.h"

namespace zel::core {

std::span<const Field<IffOptions>> IffOptions::fields()
{
    using G = IffOptions;
    static const Field<G> table[]{
        {"type_iff", &G::type_iff},
        {"compress", &G::compress, 1},
    };
    return table;
}

} // namespace zel::core
