/*
 * Lists the options of the AVI to MPEG encoder and corrects the one value that can't stay 0.
 */
#include "core/settings/MpegAviOptions.h"

namespace zel::core {

std::span<const Field<MpegAviOptions>> MpegAviOptions::fields()
{
    using G = MpegAviOptions;
    // joint_stereo spells out its default 0 because NotStored has to follow it.
    static const Field<G> table[]{
        {"audio_only", &G::audio_only},
        {"video_only", &G::video_only, 1},
        {"width", &G::width},
        {"height", &G::height},
        {"frame_rate", &G::frame_rate},
        {"ignore_avi_errors", &G::ignore_avi_errors},
        {"taux", &G::taux},
        {"layer", &G::layer},
        {"vbv_buffer", &G::vbv_buffer},
        {"ignore_mmx", &G::ignore_mmx, 1},
        {"audio_bitrate", &G::audio_bitrate},
        {"system_byterate_parm", &G::system_byterate_parm},
        {"joint_stereo", &G::joint_stereo, 0, Storage::NotStored},
    };
    return table;
}

void MpegAviOptions::repair()
{
    // The member itself starts at 0, so an object that never received a byte rate ends with 150.
    // Any other value is kept.
    if (system_byterate_parm == 0)
        system_byterate_parm = 150;
}

} // namespace zel::core
