/*
 * Gives the table of the group's one stored integer; a missing format becomes 2.
 */
#include "core/settings/FromPcdOptions.h"

namespace zel::core {

std::span<const Field<FromPcdOptions>> FromPcdOptions::fields()
{
    using G = FromPcdOptions;
    static const Field<G> table[]{
        {"format", &G::format, 2},
    };
    return table;
}

} // namespace zel::core
