#include "core/settings/LbmOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<LbmOptions>> LbmOptions::fields()
{
    using G = LbmOptions;
    static const std::array<Field<G>, 1> table{{
        {"compress", &G::compress, 1},
    }};
    return table;
}

} // namespace zel::core
