#include "core/settings/TargaOptions.h"

namespace zel::core {

std::span<const Field<TargaOptions>> TargaOptions::fields()
{
    using G = TargaOptions;
    static const Field<G> table[]{
        {"compression", &G::compression},
        {"nbcolors", &G::nbcolors},
    };
    return table;
}

} // namespace zel::core
