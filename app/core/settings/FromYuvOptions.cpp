/*
 * Gives the table of the stored picture size; a missing width or height becomes 512 on its own.
 */
#include "core/settings/FromYuvOptions.h"

namespace zel::core {

std::span<const Field<FromYuvOptions>> FromYuvOptions::fields()
{
    using G = FromYuvOptions;
    static const Field<G> table[]{
        {"width", &G::width, 512},
        {"height", &G::height, 512},
    };
    return table;
}

} // namespace zel::core
