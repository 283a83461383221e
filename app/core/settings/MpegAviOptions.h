// Options of the AVI to MPEG encoder. The "MPEG_AVI" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct MpegAviOptions
{
    static constexpr std::string_view key = "MPEG_AVI";
    static std::span<const Field<MpegAviOptions>> fields();
    // A system stream needs a byte rate.
    void repair();

    int audio_only = 0;
    int video_only = 1;
    int width = 0;
    int height = 0;
    int frame_rate = 0;
    int ignore_avi_errors = 0;
    int taux = 0;
    int layer = 0;
    int vbv_buffer = 0;
    int ignore_mmx = 1;
    int audio_bitrate = 0;
    int system_byterate_parm = 0;
    int joint_stereo = 0; // for the run only
};

} // namespace zel::core
