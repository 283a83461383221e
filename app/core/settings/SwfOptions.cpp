#include "core/settings/SwfOptions.h"

namespace zel::core {

std::span<const Field<SwfOptions>> SwfOptions::fields()
{
    using G = SwfOptions;
    static const Field<G> table[]{
        {"compression", &G::compression, 80},
        {"framerate", &G::framerate, 100},
        {"height", &G::height},
        {"width", &G::width},
    };
    return table;
}

} // namespace zel::core
