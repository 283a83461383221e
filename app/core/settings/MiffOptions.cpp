/*
 * Exposes compression, the single MIFF option, as a table row; its member starts at 0.
 */
#include "core/settings/MiffOptions.h"

namespace zel::core {

std::span<const Field<MiffOptions>> MiffOptions::fields()
{
    using G = MiffOptions;
    static const Field<G> table[]{
        {"compression", &G::compression},
    };
    return table;
}

} // namespace zel::core
