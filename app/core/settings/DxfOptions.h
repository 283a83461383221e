// How DXF drawings are read: the width of the picture they become. The "DXF" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct DxfOptions
{
    static constexpr std::string_view key = "DXF";
    static std::span<const Field<DxfOptions>> fields();
    // A drawing read at width 0 would be empty.
    void repair();

    int width = 1000;
};

} // namespace zel::core
