// The size of headerless raw pixel files. The "fromRAW" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct FromRawOptions
{
    static constexpr std::string_view key = "fromRAW";
    static std::span<const Field<FromRawOptions>> fields();

    int width = 512;
    int height = 512;
};

} // namespace zel::core
