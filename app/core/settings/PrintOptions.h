// Print options. The "Print" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct PrintOptions
{
    static constexpr std::string_view key = "Print";
    static std::span<const Field<PrintOptions>> fields();

    int always_show = 0;
    int black = 0;
    int type = 0;
    int add_path = 0;
    int add_name = 0;
    int add_infos = 0;
    int center_on_page = 0;
    int landscape = 0;
};

} // namespace zel::core
