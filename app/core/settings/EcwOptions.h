// Options of ECW targets. The "ECW" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct EcwOptions
{
    static constexpr std::string_view key = "ECW";
    static std::span<const Field<EcwOptions>> fields();

    int ratio = 20;
    int speed = 0;
    int type = 0;
};

} // namespace zel::core
