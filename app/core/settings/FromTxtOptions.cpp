#include "core/settings/FromTxtOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<FromTxtOptions>> FromTxtOptions::fields()
{
    using G = FromTxtOptions;
    static const std::array<Field<G>, 6> table{{
        {"bold", &G::bold},
        {"image_width", &G::image_width},
        {"image_height", &G::image_height},
        {"color", &G::color},
        {"font_size", &G::font_size},
        {"font", &G::font, std::string_view{}, Storage::Stored, 259},
    }};
    return table;
}

} // namespace zel::core
