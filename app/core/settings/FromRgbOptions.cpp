/*
 * Gives the table of the stored picture size; a missing width or height becomes 512 on its own.
 */
#include "core/settings/FromRgbOptions.h"

namespace zel::core {

std::span<const Field<FromRgbOptions>> FromRgbOptions::fields()
{
    using G = FromRgbOptions;
    static const Field<G> table[]{
        {"width", &G::width, 512},
        {"height", &G::height, 512},
    };
    return table;
}

} // namespace zel::core
