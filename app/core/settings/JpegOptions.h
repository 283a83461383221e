// Options of JPEG targets. The "JPEG" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

// A new object already holds the defaults that the rows of fields() state, such as 75 for quality,
// so a changed default has to be edited in both places.
struct JpegOptions
{
    static constexpr std::string_view key = "JPEG";
    static std::span<const Field<JpegOptions>> fields();

    int add_a_profile_exif = 0;
    int add_a_profile_iptc = 0;
    int colorspace = 0;
    int comment = 0;
    int interlace = 0;
    int quality = 75;
    int nbcolors = 0;
    int remove_icm = 0;
    int remove_iptc = 0;
    int remove_exif = 0;
    // The same text stands in the commentTxt row of fields().
    std::string commentTxt = "本图片由 Zelmorand 转换。";
    std::string profile_name_exif;
    std::string profile_name_iptc;
};

} // namespace zel::core
