// Options of the web album. The "HTML" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

// Each member needs a row in the field table to be loaded and saved, and its initializer must
// match the fallback there.
struct HtmlOptions
{
    static constexpr std::string_view key = "HTML";
    static std::span<const Field<HtmlOptions>> fields();

    int thumbnail_type = 0;
    int launch = 0;
    int page_type = 0;
    int text_color = 0;
    // White, as in the table; a 0 here would put the black text on black.
    int background_color = 0xFFFFFF;
    int title_color = 0;
    int add_name = 0;
    int add_comments = 0;
    int add_shadow = 0;
    int add_data = 0;
    int open_after_creation = 0;
    std::string album_name;
    std::string album_target;
    std::string author;
    std::string texture_path;
    std::string title;
};

} // namespace zel::core
