#include "core/settings/SwfOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<SwfOptions>> SwfOptions::fields()
{
    using G = SwfOptions;
    static const std::array<Field<G>, 4> table{{
        {"compression", &G::compression, 80},
        {"framerate", &G::framerate, 100},
        {"height", &G::height},
        {"width", &G::width},
    }};
    return table;
}

} // namespace zel::core
