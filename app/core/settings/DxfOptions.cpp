/*
 * Gives the table of the one stored value; after loading, repair() turns a stored width of 0 into
 * 1000.
 */
#include "core/settings/DxfOptions.h"

namespace zel::core {

std::span<const Field<DxfOptions>> DxfOptions::fields()
{
    using G = DxfOptions;
    static const Field<G> table[]{
        {"width", &G::width, 1000},
    };
    return table;
}

void DxfOptions::repair()
{
    if (width == 0)
        width = 1000;
}

} // namespace zel::core
