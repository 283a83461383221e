// Options of ASCII-art targets. The "TXT" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct TxtOptions
{
    static constexpr std::string_view key = "TXT";
    static std::span<const Field<TxtOptions>> fields();

    int dither = 0;
    int height = 0;
    int inverse = 0;
    int quantize = 0;
    int width = 0;
    std::string buffer;
};

} // namespace zel::core
