// How HPGL plots are read. The "HPGL" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct HpglOptions
{
    static constexpr std::string_view key = "HPGL";
    static std::span<const Field<HpglOptions>> fields();

    int dpi = 0;
    int rotation = 0;
    int keep_color = 0;
    int keep_size = 0;
};

} // namespace zel::core
