/*
 * Lists the JPEG 2000 options as pairs of settings name and member, with 75 given as the default
 * of quality.
 */
#include "core/settings/Jpeg2000Options.h"

namespace zel::core {

std::span<const Field<Jpeg2000Options>> Jpeg2000Options::fields()
{
    using G = Jpeg2000Options;
    static const Field<G> table[]{
        {"quality", &G::quality, 75},
        {"rate", &G::rate},
        {"lossless_coding", &G::lossless_coding},
        {"file_size", &G::file_size},
    };
    return table;
}

} // namespace zel::core
