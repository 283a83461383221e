/*
 * Pairs the stored names with the members of TxtOptions; a member without a row here is not
 * reachable through fields().
 */
#include "core/settings/TxtOptions.h"

namespace zel::core {

std::span<const Field<TxtOptions>> TxtOptions::fields()
{
    using G = TxtOptions;
    static const Field<G> table[]{
        {"dither", &G::dither},
        {"height", &G::height},
        {"inverse", &G::inverse},
        {"quantize", &G::quantize},
        {"width", &G::width},
        {"buffer", &G::buffer, std::string_view{}, Storage::Stored, 79},
    };
    return table;
}

} // namespace zel::core
