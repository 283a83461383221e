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

    int factor = 2;
    int width = 200;
    int border = 1;
    int rounded = 1;
    int fast = 1;
};

} // namespace zel::core
