// The size of headerless YUV files. The "fromYUV" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct FromYuvOptions
{
    static constexpr std::string_view key = "fromYUV";
    static std::span<const Field<FromYuvOptions>> fields();

    int width = 512;
    int height = 512;
};

} // namespace zel::core
