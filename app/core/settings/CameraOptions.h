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
    std::string blue;
    std::string red;
    std::string brightness;
    std::string gamma;
};

} // namespace zel::core
