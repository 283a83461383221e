// How text files become pictures. The "fromTXT" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct FromTxtOptions
{
    static constexpr std::string_view key = "fromTXT";
    static std::span<const Field<FromTxtOptions>> fields();

    int bold = 0;
    int image_width = 0;
    int image_height = 0;
    int color = 0;
    int font_size = 0;
    std::string font;
};

} // namespace zel::core
