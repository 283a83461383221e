/*
 * Lists the magnifier's fields and replaces zeros in two of them.
 */
#include "core/settings/ZoomOptions.h"

namespace zel::core {

std::span<const Field<ZoomOptions>> ZoomOptions::fields()
{
    using G = ZoomOptions;
    static const Field<G> table[]{
        {"factor", &G::factor, 2},
        {"width", &G::width, 200},
        {"border", &G::border, 1},
        {"rounded", &G::rounded, 1},
        {"fast", &G::fast, 1},
    };
    return table;
}

void ZoomOptions::repair()
{
    // A stored zero does not return to the table's values: factor becomes 3, not 2, and width 100,
    // not 200.
    if (factor == 0)
        factor = 3;
    if (width == 0)
        width = 100;
}

} // namespace zel::core
