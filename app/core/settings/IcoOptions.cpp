#include "core/settings/IcoOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<IcoOptions>> IcoOptions::fields()
{
    using G = IcoOptions;
    static const std::array<Field<G>, 3> table{{
        {"nbcolors", &G::nbcolors, 256},
        {"size", &G::size},
        {"extract_all", &G::extract_all},
    }};
    return table;
}

} // namespace zel::core
