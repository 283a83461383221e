/*
 * Table of the frame choice for this group: a missing extract_all becomes 1, and the two page
 * numbers become 0.
 */
#include "core/settings/FromAviOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<FromAviOptions>> FromAviOptions::fields()
{
    using G = FromAviOptions;
    static const std::array<Field<G>, 3> table{{
        {"extract_all", &G::extract_all, 1},
        {"from_page", &G::from_page},
        {"to_page", &G::to_page},
    }};
    return table;
}

} // namespace zel::core
