#include "core/settings/PngOptions.h"

namespace zel::core {

std::span<const Field<PngOptions>> PngOptions::fields()
{
    using G = PngOptions;
    static const Field<G> table[]{
        {"color", &G::color},
        {"comment", &G::comment},
        {"compresscomment", &G::compresscomment},
        {"nbcolors", &G::nbcolors},
        {"interlace", &G::interlace, 1},
        {"png_type", &G::png_type},
        {"quality", &G::quality},
        {"transparency", &G::transparency},
        {"commentTxt", &G::commentTxt, std::string_view{}, Storage::Stored, 511},
    };
    return table;
}

} // namespace zel::core
