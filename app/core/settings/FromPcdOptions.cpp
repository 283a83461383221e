#include "core/settings/FromPcdOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<FromPcdOptions>> FromPcdOptions::fields()
{
    using G = FromPcdOptions;
    static const std::array<Field<G>, 1> table{{
        {"format", &G::format, 2},
    }};
    return table;
}

} // namespace zel::core
