// Options of LBM targets. Its `type_iff` value is the one of the IFF group (IffOptions::type_iff),
// which the store reads from and writes into this section too. The "LBM" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct LbmOptions
{
    static constexpr std::string_view key = "LBM";
    static std::span<const Field<LbmOptions>> fields();

    int compress = 1;
};

} // namespace zel::core
