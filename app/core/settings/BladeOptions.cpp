#include "core/settings/BladeOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<BladeOptions>> BladeOptions::fields()
{
    using G = BladeOptions;
    static const std::array<Field<G>, 4> table{{
        {"bitrate", &G::bitrate},
        {"crc", &G::crc},
        {"downmix", &G::downmix},
        {"path", &G::path, std::string_view{}, Storage::Stored, 0},
    }};
    return table;
}

} // namespace zel::core
