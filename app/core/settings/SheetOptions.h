// Options of contact sheets. The "Sheet" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct SheetOptions
{
    static constexpr std::string_view key = "Sheet";
    static std::span<const Field<SheetOptions>> fields();
    // A sheet needs at least one row and column of pictures of some size.
    void repair();

    int columns = 0;
    int describe = 0;
    int format = 0;
    int image_height = 0;
    int image_width = 0;
    int page_height = 0;
    int page_width = 0;
    int rows = 0;
    int shadow = 0;
    int space_beetween = 2;
    int title_color = 0;
    std::string fname;
    std::string font;
    std::string title;
    std::string texture;
};

} // namespace zel::core
