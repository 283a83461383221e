// Options of IFF targets. `type_iff` is shared with the LBM group: the store writes it into both
// sections and the LBM section wins on reading. The "IFF" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct IffOptions
{
    static constexpr std::string_view key = "IFF";
    static std::span<const Field<IffOptions>> fields();

    int type_iff = 0;
    int compress = 1;
};

} // namespace zel::core
