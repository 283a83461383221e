/*
 * Ties the stored ZIP names to their members; the 1 for compressMax repeats the member's own
 * initial value.
 */
#include "core/settings/ZipOptions.h"

namespace zel::core {

std::span<const Field<ZipOptions>> ZipOptions::fields()
{
    using G = ZipOptions;
    static const Field<G> table[]{
        {"compressMax", &G::compressMax, 1},
        {"delete_after", &G::delete_after},
        {"zip_target", &G::zip_target, std::string_view{}, Storage::Stored, 0},
    };
    return table;
}

} // namespace zel::core
