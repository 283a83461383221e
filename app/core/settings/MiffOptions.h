// Options of MIFF targets. The "MIFF" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct MiffOptions
{
    static constexpr std::string_view key = "MIFF";
    static std::span<const Field<MiffOptions>> fields();

    int compression = 0;
};

} // namespace zel::core
