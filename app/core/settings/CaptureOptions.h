// Options of screen capture. The "Capture" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct CaptureOptions
{
    static constexpr std::string_view key = "Capture";
    static std::span<const Field<CaptureOptions>> fields();

    int type_capture = 0;
    int client = 0;
    int include_cursor = 0;
    int type_save = 0;
    int format = 0;
    int declenchement = 0;
    std::string target_folder;
};

} // namespace zel::core
