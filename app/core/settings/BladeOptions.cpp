/*
 * Pairs the names of the encoder options, three numbers and a path, with their struct members in
 * one static table.
 */
#include "core/settings/BladeOptions.h"

namespace zel::core {

std::span<const Field<BladeOptions>> BladeOptions::fields()
{
    using G = BladeOptions;
    static const Field<G> table[]{
        {"bitrate", &G::bitrate},
        {"crc", &G::crc},
        {"downmix", &G::downmix},
        {"path", &G::path, std::string_view{}, Storage::Stored, 0},
    };
    return table;
}

} // namespace zel::core
