#include "core/settings/PsOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<PsOptions>> PsOptions::fields()
{
    using G = PsOptions;
    static const std::array<Field<G>, 3> table{{
        {"from_page", &G::from_page},
        {"to_page", &G::to_page},
        {"all_pages", &G::all_pages, 1},
    }};
    return table;
}

} // namespace zel::core
