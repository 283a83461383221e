/*
 * Maps the JPM settings names to the members of JpmOptions. The rows with a third argument repeat
 * the member's initializer, so an object made without reading any settings agrees with them.
 */
#include "core/settings/JpmOptions.h"

namespace zel::core {

std::span<const Field<JpmOptions>> JpmOptions::fields()
{
    using G = JpmOptions;
    // Both downsampling values start at 3 while their do_ switches start at 0. extract_scale is
    // text, unlike the other rows, so its default is the string 1.0 and not a number.
    static const Field<G> table[]{
        {"extract_all_pages", &G::extract_all_pages, 1},
        {"extract_this_page", &G::extract_this_page},
        {"extract_layer", &G::extract_layer},
        {"background_coder", &G::background_coder, 1},
        {"foreground_coder", &G::foreground_coder, 1},
        {"compression", &G::compression, 6},
        {"bitonal_coder", &G::bitonal_coder, 1},
        {"do_downsampling_background", &G::do_downsampling_background},
        {"downsampling_background", &G::downsampling_background, 3},
        {"do_downsampling_foreground", &G::do_downsampling_foreground},
        {"downsampling_foreground", &G::downsampling_foreground, 3},
        {"add_a_preview", &G::add_a_preview},
        {"downsampling_preview", &G::downsampling_preview},
        {"add_a_thumbnail", &G::add_a_thumbnail},
        {"downsampling_thumbnail", &G::downsampling_thumbnail},
        {"extract_scale", &G::extract_scale, std::string_view("1.0"), Storage::Stored, 4},
    };
    return table;
}

} // namespace zel::core
