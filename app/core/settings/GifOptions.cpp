/*
 * Gives the table of the group's stored values for both writing and reading. Values are found by
 * name, so the order of the rows is free; a missing extract_all becomes 1, the other integers 0.
 */
#include "core/settings/GifOptions.h"

namespace zel::core {

std::span<const Field<GifOptions>> GifOptions::fields()
{
    using G = GifOptions;
    // comment is an integer and commentTxt the text, cut to 511 letters on loading.
    static const Field<G> table[]{
        {"color", &G::color},
        {"comment", &G::comment},
        {"compress", &G::compress},
        {"extract_all", &G::extract_all, 1},
        {"from_page", &G::from_page},
        {"interlace", &G::interlace},
        {"interval", &G::interval},
        {"loop", &G::loop},
        {"nbcolors", &G::nbcolors},
        {"to_page", &G::to_page},
        {"transparency", &G::transparency},
        {"type", &G::type},
        {"commentTxt", &G::commentTxt, std::string_view{}, Storage::Stored, 511},
    };
    return table;
}

} // namespace zel::core
