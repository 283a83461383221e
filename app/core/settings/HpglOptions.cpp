/*
 * Gives the table of the group's four stored integers; no row names a fallback, so a missing value
 * becomes 0.
 */
#include "core/settings/HpglOptions.h"

namespace zel::core {

std::span<const Field<HpglOptions>> HpglOptions::fields()
{
    using G = HpglOptions;
    static const Field<G> table[]{
        {"dpi", &G::dpi},
        {"rotation", &G::rotation},
        {"keep_color", &G::keep_color},
        {"keep_size", &G::keep_size},
    };
    return table;
}

} // namespace zel::core
