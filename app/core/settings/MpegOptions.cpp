/*
 * Describes the options of films made from pictures as a table of settings names and members. The
 * numeric defaults repeat the initializers in MpegOptions, so both have to change together.
 */
#include "core/settings/MpegOptions.h"

namespace zel::core {

std::span<const Field<MpegOptions>> MpegOptions::fields()
{
    using G = MpegOptions;
    // Rows without a third argument belong to members that start at 0. The two file names come
    // last and carry an empty default text, followed by their storage kind. The rows outlive the
    // call because the table is static.
    static const Field<G> table[]{
        {"format_video", &G::format_video, 1},
        {"aspect_ratio", &G::aspect_ratio, 2},
        {"interlaced_video", &G::interlaced_video},
        {"frame_rate_code", &G::frame_rate_code, 3},
        {"color_primaries", &G::color_primaries, 2},
        {"trans_characteristics", &G::trans_characteristics, 2},
        {"matrix_coeff", &G::matrix_coeff, 2},
        {"intra_dc_precision", &G::intra_dc_precision, 2},
        {"top_field", &G::top_field},
        {"profile_id", &G::profile_id, 4},
        {"level_id", &G::level_id, 4},
        {"nb_seconds", &G::nb_seconds},
        {"add_filename", &G::add_filename},
        {"add_date", &G::add_date},
        {"add_wav", &G::add_wav},
        {"background_color", &G::background_color},
        {"texture", &G::texture},
        {"expand_to_duration", &G::expand_to_duration},
        {"duration", &G::duration},
        {"wav_name", &G::wav_name, std::string_view{}, Storage::Stored, 0},
        {"texture_name", &G::texture_name, std::string_view{}, Storage::Stored, 0},
    };
    return table;
}

} // namespace zel::core
