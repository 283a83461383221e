#include "core/settings/FromRawOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<FromRawOptions>> FromRawOptions::fields()
{
    using G = FromRawOptions;
    static const std::array<Field<G>, 2> table{{
        {"width", &G::width, 512},
        {"height", &G::height, 512},
    }};
    return table;
}

} // namespace zel::core
