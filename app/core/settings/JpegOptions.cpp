#include "core/settings/JpegOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<JpegOptions>> JpegOptions::fields()
{
    using O = JpegOptions;
    static const std::array<Field<O>, 13> table{{
        {"add_a_profile_exif", &O::add_a_profile_exif},
        {"add_a_profile_iptc", &O::add_a_profile_iptc},
        {"colorspace", &O::colorspace},
        {"comment", &O::comment},
        {"interlace", &O::interlace},
        {"quality", &O::quality, 75},
        {"nbcolors", &O::nbcolors},
        {"remove_icm", &O::remove_icm},
        {"remove_iptc", &O::remove_iptc},
        {"remove_exif", &O::remove_exif},
        {"commentTxt", &O::commentTxt, std::string_view{}, Storage::Stored, 511},
        {"profile_name_exif", &O::profile_name_exif, std::string_view{}, Storage::Stored, 259},
        {"profile_name_iptc", &O::profile_name_iptc, std::string_view{}, Storage::Stored, 259},
    }};
    return table;
}

} // namespace zel::core
