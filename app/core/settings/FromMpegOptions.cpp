#include "core/settings/FromMpegOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<FromMpegOptions>> FromMpegOptions::fields()
{
    using G = FromMpegOptions;
    static const std::array<Field<G>, 3> table{{
        {"extract_all", &G::extract_all, 1},
        {"from_page", &G::from_page},
        {"to_page", &G::to_page},
    }};
    return table;
}

void FromMpegOptions::repair()
{
    if (from_page == 0 && to_page == 0)
        extract_all = 0;
}

} // namespace zel::core
