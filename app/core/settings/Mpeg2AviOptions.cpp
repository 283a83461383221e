/*
 * Pairs the MPEG2AVI settings names with their members. Only frame_rate gives a default, 1, the
 * same as its initializer.
 */
#include "core/settings/Mpeg2AviOptions.h"

namespace zel::core {

std::span<const Field<Mpeg2AviOptions>> Mpeg2AviOptions::fields()
{
    using G = Mpeg2AviOptions;
    static const Field<G> table[]{
        {"autosplit", &G::autosplit},
        {"nbMo", &G::nbMo},
        {"half_resolution", &G::half_resolution},
        {"frame_rate", &G::frame_rate, 1},
        {"video_decoding", &G::video_decoding},
    };
    return table;
}

} // namespace zel::core
