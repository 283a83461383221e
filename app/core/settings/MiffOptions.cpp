#include "core/settings/MiffOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<MiffOptions>> MiffOptions::fields()
{
    using G = MiffOptions;
    static const std::array<Field<G>, 1> table{{
        {"compression", &G::compression},
    }};
    return table;
}

} // namespace zel::core
