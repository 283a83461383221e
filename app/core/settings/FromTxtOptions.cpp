/*
 * Gives the table of the group's stored values; missing integers become 0, a missing font becomes
 * empty, and a longer one is cut to 259 letters.
 */
#include "core/settings/FromTxtOptions.h"

namespace zel::core {

std::span<const Field<FromTxtOptions>> FromTxtOptions::fields()
{
    using G = FromTxtOptions;
    static const Field<G> table[]{
        {"bold", &G::bold},
        {"image_width", &G::image_width},
        {"image_height", &G::image_height},
        {"color", &G::color},
        {"font_size", &G::font_size},
        {"font", &G::font, std::string_view{}, Storage::Stored, 259},
    };
    return table;
}

} // namespace zel::core
