#include "core/settings/FromRgbOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<FromRgbOptions>> FromRgbOptions::fields()
{
    using G = FromRgbOptions;
    static const std::array<Field<G>, 2> table{{
        {"width", &G::width, 512},
        {"height", &G::height, 512},
    }};
    return table;
}

} // namespace zel::core
