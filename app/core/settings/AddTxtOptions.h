// Text placed on pictures by the viewer and the publishing tools. The "ADDTXT" group of the
// settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct AddTxtOptions
{
    static constexpr std::string_view key = "ADDTXT";
    static std::span<const Field<AddTxtOptions>> fields();

    int cadre = 0;
    int pointsize = 0;
    int background_color = 0;
    int text_color = 0;
    int bold = 0;
    int underlined = 0;
    std::string texte;
    std::string fonte;
};

} // namespace zel::core
