/*
 * Lists the stored TIFF fields, mends resolutions and names the compressions that cannot be
 * written.
 */
#include "core/settings/TiffOptions.h"

namespace zel::core {

std::span<const Field<TiffOptions>> TiffOptions::fields()
{
    using G = TiffOptions;
    // Static, because the returned span only points at the table and must outlive the call.
    static const Field<G> table[]{
        {"type", &G::type},
        {"nbcolors", &G::nbcolors},
        {"dpi_horizontal", &G::dpi_horizontal},
        {"dpi_vertical", &G::dpi_vertical},
        {"compression", &G::compression},
        {"copyright", &G::copyright},
        {"comment", &G::comment},
        {"author", &G::author},
        {"from_page", &G::from_page},
        {"to_page", &G::to_page},
        {"all_pages", &G::all_pages, 1},
        {"resolution", &G::resolution},
        {"copyrightTxt", &G::copyrightTxt, std::string_view{}, Storage::Stored, 259},
        {"authorTxt", &G::authorTxt, std::string_view{}, Storage::Stored, 259},
        {"commentTxt", &G::commentTxt, std::string_view{}, Storage::Stored, 259},
    };
    return table;
}

// Each direction is mended by itself: 0 by 300 becomes 72 by 300. The members start at 0, so
// untouched options also end up at 72.
void TiffOptions::repair()
{
    if (dpi_horizontal < 1)
        dpi_horizontal = 72;
    if (dpi_vertical < 1)
        dpi_vertical = 72;
}

std::string_view unwritableTiffCompression(int compression)
{
    switch (compression) {
    case 10:
        return "CCITT RLE";
    case 14:
        return "BZip";
    case 15:
        return "CCITT RleW";
    // An empty name is the answer for every other number, known or not.
    default:
        return {};
    }
}

} // namespace zel::core
