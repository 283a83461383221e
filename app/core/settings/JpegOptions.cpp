/*
 * Ties the settings names of the JPEG options to their members through one table, which fields()
 * hands out as a view.
 */
#include "core/settings/JpegOptions.h"

namespace zel::core {

std::span<const Field<JpegOptions>> JpegOptions::fields()
{
    using G = JpegOptions;
    // The table is static because the returned span only points at the rows. The default of
    // commentTxt is also the member's initializer, so a change needs both places.
    static const Field<G> table[]{
        {"add_a_profile_exif", &G::add_a_profile_exif},
        {"add_a_profile_iptc", &G::add_a_profile_iptc},
        {"colorspace", &G::colorspace},
        {"comment", &G::comment},
        {"interlace", &G::interlace},
        {"quality", &G::quality, 75},
        {"nbcolors", &G::nbcolors},
        {"remove_icm", &G::remove_icm},
        {"remove_iptc", &G::remove_iptc},
        {"remove_exif", &G::remove_exif},
        {"commentTxt", &G::commentTxt, std::string_view("本图片由 Zelmorand 转换。"),
            Storage::Stored, 511},
        {"profile_name_exif", &G::profile_name_exif, std::string_view{}, Storage::Stored, 0},
        {"profile_name_iptc", &G::profile_name_iptc, std::string_view{}, Storage::Stored, 0},
    };
    return table;
}

} // namespace zel::core
