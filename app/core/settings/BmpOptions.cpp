/*
 * Pairs the names of the BMP options with their struct members in one static table.
 */
#include "core/settings/BmpOptions.h"

namespace zel::core {

std::span<const Field<BmpOptions>> BmpOptions::fields()
{
    using G = BmpOptions;
    // The defaults 255 and 1 repeat the member initialisers in the header, so change both
    // together.
    static const Field<G> table[]{
        {"nbcolors", &G::nbcolors, 255},
        {"compress", &G::compress, 1},
        {"width", &G::width},
        {"height", &G::height},
        {"XP_profile", &G::XP_profile},
        {"depth", &G::depth},
    };
    return table;
}

} // namespace zel::core
