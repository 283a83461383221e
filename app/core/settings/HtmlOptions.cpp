/*
 * Gives the table of the web album's stored values, integers first and then texts; loading and
 * saving walk it row by row.
 */
#include "core/settings/HtmlOptions.h"

namespace zel::core {

std::span<const Field<HtmlOptions>> HtmlOptions::fields()
{
    using G = HtmlOptions;
    // The last number of a text row is its limit in letters, applied on loading but not on saving:
    // a stored title of 130 letters comes back with 127. A limit of 0 leaves album_target and
    // texture_path uncut.
    static const Field<G> table[]{
        {"thumbnail_type", &G::thumbnail_type},
        {"launch", &G::launch},
        {"page_type", &G::page_type},
        {"text_color", &G::text_color},
        {"background_color", &G::background_color, 0xFFFFFF}, // white: the text and title are black
        {"title_color", &G::title_color},
        {"add_name", &G::add_name},
        {"add_comments", &G::add_comments},
        {"add_shadow", &G::add_shadow},
        {"add_data", &G::add_data},
        {"open_after_creation", &G::open_after_creation},
        {"album_name", &G::album_name, std::string_view{}, Storage::Stored, 259},
        {"album_target", &G::album_target, std::string_view{}, Storage::Stored, 0},
        {"author", &G::author, std::string_view{}, Storage::Stored, 127},
        {"texture_path", &G::texture_path, std::string_view{}, Storage::Stored, 0},
        {"title", &G::title, std::string_view{}, Storage::Stored, 127},
    };
    return table;
}

} // namespace zel::core
