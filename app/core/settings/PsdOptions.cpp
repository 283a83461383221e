#include "core/settings/PsdOptions.h"

namespace zel::core {

std::span<const Field<PsdOptions>> PsdOptions::fields()
{
    using G = PsdOptions;
    static const Field<G> table[]{
        {"one_layer_one_file", &G::one_layer_one_file, 1},
    };
    return table;
}

} // namespace zel::core
