/*
 * Pairs the names of the PDF album options with their struct members, numbers first and strings
 * after. Rows hold member pointers and no values, so one table serves all AlbumPdfOptions objects.
 */
#include "core/settings/AlbumPdfOptions.h"

namespace zel::core {

std::span<const Field<AlbumPdfOptions>> AlbumPdfOptions::fields()
{
    using G = AlbumPdfOptions;
    // Built on the first call and kept until the program ends, as the span only points at it. The
    // string rows spell out the empty default and the storage because the number behind them is
    // given by position.
    static const Field<G> table[]{
        {"add_a_comment", &G::add_a_comment},
        {"center_image", &G::center_image},
        {"compress_JPEG", &G::compress_JPEG},
        {"comment_font_size", &G::comment_font_size},
        {"comment_from_file", &G::comment_from_file},
        {"display_enhancements", &G::display_enhancements},
        {"display_image", &G::display_image},
        {"display_name", &G::display_name},
        {"display_size", &G::display_size},
        {"display_kb", &G::display_kb},
        {"display_date", &G::display_date},
        {"frame", &G::frame},
        {"launch", &G::launch},
        {"page", &G::page},
        {"orientation", &G::orientation},
        {"outline", &G::outline},
        {"title_font_size", &G::title_font_size},
        {"title_font_type", &G::title_font_type},
        {"album_target", &G::album_target, std::string_view{}, Storage::Stored, 0},
        {"author", &G::author, std::string_view{}, Storage::Stored, 511},
        {"comment", &G::comment, std::string_view{}, Storage::Stored, 511},
        {"comment_file", &G::comment_file, std::string_view{}, Storage::Stored, 0},
        {"title", &G::title, std::string_view{}, Storage::Stored, 127},
    };
    return table;
}

} // namespace zel::core
