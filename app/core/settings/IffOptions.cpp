#include "core/settings/IffOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<IffOptions>> IffOptions::fields()
{
    using G = IffOptions;
    static const std::array<Field<G>, 2> table{{
        {"type_iff", &G::type_iff},
        {"compress", &G::compress, 1},
    }};
    return table;
}

} // namespace zel::core
