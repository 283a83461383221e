// Which resolution is read from Photo CD files. The "fromPCD" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct FromPcdOptions
{
    static constexpr std::string_view key = "fromPCD";
    static std::span<const Field<FromPcdOptions>> fields();

    int format = 2;
};

} // namespace zel::core
