/*
 * Describes the LAME settings as one table of names and members. fields() builds it on its first
 * call and returns a view of the same rows on later calls.
 */
#include "core/settings/LameOptions.h"

namespace zel::core {

std::span<const Field<LameOptions>> LameOptions::fields()
{
    using G = LameOptions;
    // The integer rows give no default because their members all start at 0. The path row must
    // spell out an empty default, since the storage kind comes after it in the argument order.
    static const Field<G> table[]{
        {"algorithm", &G::algorithm},
        {"average_bit_encoding", &G::average_bit_encoding},
        {"bitrate", &G::bitrate},
        {"copyright", &G::copyright},
        {"disable_ath", &G::disable_ath},
        {"disable_reservoir", &G::disable_reservoir},
        {"disable_short_blocks", &G::disable_short_blocks},
        {"disable_temporal", &G::disable_temporal},
        {"downmix", &G::downmix},
        {"error_protection", &G::error_protection},
        {"fast_mode", &G::fast_mode},
        {"full_bandwidth", &G::full_bandwidth},
        {"high_quality", &G::high_quality},
        {"joint", &G::joint},
        {"lower_ath", &G::lower_ath},
        {"lowpass", &G::lowpass},
        {"max_vbr", &G::max_vbr},
        {"non_original", &G::non_original},
        {"preset", &G::preset},
        {"short_blocks", &G::short_blocks},
        {"path", &G::path, std::string_view{}, Storage::Stored, 0},
    };
    return table;
}

} // namespace zel::core
