// Options of TGA targets. The "TARGA" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct TargaOptions
{
    static constexpr std::string_view key = "TARGA";
    static std::span<const Field<TargaOptions>> fields();

    int compression = 0;
    int nbcolors = 0;
};

} // namespace zel::core
