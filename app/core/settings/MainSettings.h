// MainSettings: the program-wide paths and switches of the main settings section.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct MainSettings
{
    static constexpr std::string_view key = "";
    static std::span<const Field<MainSettings>> fields();

    std::string installPath;
    std::string pathLaunchImages;
    std::string pathSaveImages;
    std::string pathTemp;
    int first_time = 0;
    int launch_liste = 0;
    int thumbnail_size = 0;
    int thumbnail_from = 0;
    int thumbnail_to = 0;
};

} // namespace zel::core
