/*
 * Lists compress alone; type_iff has no row because LbmOptions has no such member.
 */
#include "core/settings/LbmOptions.h"

namespace zel::core {

std::span<const Field<LbmOptions>> LbmOptions::fields()
{
    using G = LbmOptions;
    static const Field<G> table[]{
        {"compress", &G::compress, 1},
    };
    return table;
}

} // namespace zel::core
