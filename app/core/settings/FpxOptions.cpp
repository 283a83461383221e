#include "core/settings/FpxOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<FpxOptions>> FpxOptions::fields()
{
    using G = FpxOptions;
    static const std::array<Field<G>, 2> table{{
        {"factor", &G::factor, 75},
        {"compress", &G::compress, 1},
    }};
    return table;
}

} // namespace zel::core
