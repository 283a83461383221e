// How camera raw files are developed: white balance and the four correction factors. The "Cameras"
// group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct CameraOptions
{
    static constexpr std::string_view key = "Cameras";
    static std::span<const Field<CameraOptions>> fields();
    // An empty factor is no number.
    void repair();

    int white_balance = 0;
    int camera_white_balance = 0;
    std::string blue = "1.00";
    std::string red = "1.00";
    std::string brightness = "0.85";
    std::string gamma = "0.60";
};

} // namespace zel::core
