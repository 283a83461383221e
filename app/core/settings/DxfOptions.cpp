#include "core/settings/DxfOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<DxfOptions>> DxfOptions::fields()
{
    using G = DxfOptions;
    static const std::array<Field<G>, 1> table{{
        {"width", &G::width, 1000},
    }};
    return table;
}

void DxfOptions::repair()
{
    if (width == 0)
        width = 1000;
}

} // namespace zel::core
