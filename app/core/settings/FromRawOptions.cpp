/*
 * Gives the table of the stored picture size; a missing width or height becomes 512 on its own.
 */
#include "core/settings/FromRawOptions.h"

namespace zel::core {

std::span<const Field<FromRawOptions>> FromRawOptions::fields()
{
    using G = FromRawOptions;
    static const Field<G> table[]{
        {"width", &G::width, 512},
        {"height", &G::height, 512},
    };
    return table;
}

} // namespace zel::core
