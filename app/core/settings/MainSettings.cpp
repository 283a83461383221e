#include "core/settings/MainSettings.h"

#include <array>

namespace zel::core {

std::span<const Field<MainSettings>> MainSettings::fields()
{
    using S = MainSettings;
    static const std::array<Field<S>, 9> table{{
        {"installPath", &S::installPath, std::string_view{}, Storage::NotStored},
        {"pathLaunchImages", &S::pathLaunchImages},
        {"pathSaveImages", &S::pathSaveImages, std::string_view{}, Storage::WrittenAtOnce},
        {"pathTemp", &S::pathTemp},
        {"first_time", &S::first_time, 1},
        {"launch_liste", &S::launch_liste, 1},
        {"thumbnail_size", &S::thumbnail_size, 80},
        {"thumbnail_from", &S::thumbnail_from, 0xFFFFFF},
        {"thumbnail_to", &S::thumbnail_to, 0x808080},
    }};
    return table;
}

} // namespace zel::core
