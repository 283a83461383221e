#include "core/settings/HpglOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<HpglOptions>> HpglOptions::fields()
{
    using G = HpglOptions;
    static const std::array<Field<G>, 4> table{{
        {"dpi", &G::dpi},
        {"rotation", &G::rotation},
        {"keep_color", &G::keep_color},
        {"keep_size", &G::keep_size},
    }};
    return table;
}

} // namespace zel::core
