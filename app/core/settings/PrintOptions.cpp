#include "core/settings/PrintOptions.h"

namespace zel::core {

std::span<const Field<PrintOptions>> PrintOptions::fields()
{
    using G = PrintOptions;
    static const Field<G> table[]{
        {"always_show", &G::always_show},
        {"black", &G::black},
        {"type", &G::type},
        {"add_path", &G::add_path},
        {"add_name", &G::add_name},
        {"add_infos", &G::add_infos},
        {"center_on_page", &G::center_on_page},
        {"landscape", &G::landscape},
    };
    return table;
}

} // namespace zel::core
