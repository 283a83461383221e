// Options of BMP targets. The "BMP" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct BmpOptions
{
    static constexpr std::string_view key = "BMP";
    static std::span<const Field<BmpOptions>> fields();

    int nbcolors = 255;
    int compress = 1;
    int width = 0;
    int height = 0;
    int XP_profile = 0;
    int depth = 0;
};

} // namespace zel::core
