// Options of MPEG films made from pictures. The "MPEG" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

// Holds plain values without checks between them: add_wav can be set while wav_name is empty, and
// the same goes for texture and texture_name. Initializers other than 0, such as 4 for profile_id
// and level_id, appear again in the rows of fields().
struct MpegOptions
{
    static constexpr std::string_view key = "MPEG";
    static std::span<const Field<MpegOptions>> fields();

    int format_video = 1;
    int aspect_ratio = 2;
    int interlaced_video = 0;
    int frame_rate_code = 3;
    int color_primaries = 2;
    int trans_characteristics = 2;
    int matrix_coeff = 2;
    int intra_dc_precision = 2;
    int top_field = 0;
    int profile_id = 4;
    int level_id = 4;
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
