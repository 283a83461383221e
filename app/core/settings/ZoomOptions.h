// Options of the viewer's magnifier. The "Zoom" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct ZoomOptions
{
    static constexpr std::string_view key = "Zoom";
    static std::span<const Field<ZoomOptions>> fields();
    // A magnifier without a factor or a width magnifies nothing.
    void repair();

    int factor = 0;
    int width = 0;
    int border = 0;
    int rounded = 0;
    int fast = 0;
};

} // namespace zel::core
