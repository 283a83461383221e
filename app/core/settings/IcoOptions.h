// Options of icon targets and of reading icon files. The "ICO" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct IcoOptions
{
    static constexpr std::string_view key = "ICO";
    static std::span<const Field<IcoOptions>> fields();

    int nbcolors = 256;
    int size = 0;
    int extract_all = 0;
};

} // namespace zel::core
