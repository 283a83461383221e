// The size of headerless RGB files. The "fromRGB" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct FromRgbOptions
{
    static constexpr std::string_view key = "fromRGB";
    static std::span<const Field<FromRgbOptions>> fields();

    int width = 512;
    int height = 512;
};

} // namespace zel::core
