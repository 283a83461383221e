/*
 * Pairs the names of the AVI options with their struct members. The table is shared by all callers
 * and outlives each call, which the returned span relies on.
 */
#include "core/settings/AviOptions.h"

namespace zel::core {

std::span<const Field<AviOptions>> AviOptions::fields()
{
    using G = AviOptions;
    static const Field<G> table[]{
        {"background_color", &G::background_color},
        {"encode", &G::encode},
        {"fit", &G::fit},
        {"predefined", &G::predefined},
        {"frames_per_second", &G::frames_per_second},
        {"dwInterleaveEvery", &G::dwInterleaveEvery},
        {"dwKeyFrameEvery", &G::dwKeyFrameEvery},
        {"dwQuality", &G::dwQuality},
        {"typeAviCompression", &G::typeAviCompression},
    };
    return table;
}

} // namespace zel::core
