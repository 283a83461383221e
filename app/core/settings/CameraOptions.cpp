/*
 * Describes the camera raw options as a static table of names and members, and puts back factors
 * that are empty. The factors are kept as text.
 */
#include "core/settings/CameraOptions.h"

namespace zel::core {

std::span<const Field<CameraOptions>> CameraOptions::fields()
{
    using G = CameraOptions;
    // Each factor's default stands here, in the header and in repair(), so all three must change
    // together.
    static const Field<G> table[]{
        {"white_balance", &G::white_balance},
        {"camera_white_balance", &G::camera_white_balance},
        {"blue", &G::blue, std::string_view("1.00"), Storage::Stored, 5},
        {"red", &G::red, std::string_view("1.00"), Storage::Stored, 5},
        {"brightness", &G::brightness, std::string_view("0.85"), Storage::Stored, 5},
        {"gamma", &G::gamma, std::string_view("0.60"), Storage::Stored, 5},
    };
    return table;
}

void CameraOptions::repair()
{
    // Only an empty factor is replaced; other text stays as it is, so a second call changes
    // nothing.
    if (blue.empty())
        blue = "1.00";
    if (red.empty())
        red = "1.00";
    if (brightness.empty())
        brightness = "0.85";
    if (gamma.empty())
        gamma = "0.60";
}

} // namespace zel::core
