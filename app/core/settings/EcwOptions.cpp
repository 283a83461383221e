#include "core/settings/EcwOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<EcwOptions>> EcwOptions::fields()
{
    using G = EcwOptions;
    static const std::array<Field<G>, 3> table{{
        {"ratio", &G::ratio, 20},
        {"speed", &G::speed},
        {"type", &G::type},
    }};
    return table;
}

} // namespace zel::core
