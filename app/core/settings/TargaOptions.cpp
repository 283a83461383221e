#include "core/settings/TargaOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<TargaOptions>> TargaOptions::fields()
{
    using G = TargaOptions;
    static const std::array<Field<G>, 2> table{{
        {"compression", &G::compression},
        {"nbcolors", &G::nbcolors},
    }};
    return table;
}

} // namespace zel::core
