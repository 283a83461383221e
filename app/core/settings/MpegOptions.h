// Options of MPEG films made from pictures. The "MPEG" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct MpegOptions
{
    static constexpr std::string_view key = "MPEG";
    static std::span<const Field<MpegOptions>> fields();

    int format_video = 0;
    int aspect_ratio = 0;
    int interlaced_video = 0;
    int frame_rate_code = 0;
    int color_primaries = 0;
    int trans_characteristics = 0;
    int matrix_coeff = 0;
    int intra_dc_precision = 0;
    int top_field = 0;
    int profile_id = 0;
    int level_id = 0;
    int nb_seconds = 0;
    int add_filename = 0;
    int add_date = 0;
    int add_wav = 0;
    int background_color = 0;
    int texture = 0;
    int expand_to_duration = 0;
    int duration = 0;
    std::string wav_name;
    std::string texture_name;
};

} // namespace zel::core
