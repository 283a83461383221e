/*
 * Gives the table of the group's three texts; loading cuts the title to 79 letters and the about
 * texts to 255, terminator not counted.
 */
#include "core/settings/ExeOptions.h"

namespace zel::core {

std::span<const Field<ExeOptions>> ExeOptions::fields()
{
    using G = ExeOptions;
    static const Field<G> table[]{
        {"title", &G::title, std::string_view{}, Storage::Stored, 79},
        {"about1", &G::about1, std::string_view{}, Storage::Stored, 255},
        {"about2", &G::about2, std::string_view{}, Storage::Stored, 255},
    };
    return table;
}

} // namespace zel::core
