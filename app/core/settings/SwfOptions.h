// Options of SWF targets. The "SWF" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct SwfOptions
{
    static constexpr std::string_view key = "SWF";
    static std::span<const Field<SwfOptions>> fields();

    int compression = 80;
    int framerate = 100;
    int height = 0;
    int width = 0;
};

} // namespace zel::core
