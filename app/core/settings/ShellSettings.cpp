#include "core/settings/ShellSettings.h"

namespace zel::core {

std::span<const Field<ShellSettings>> ShellSettings::fields()
{
    using G = ShellSettings;
    static const Field<G> table[]{
        {"target_folder", &G::targetFolder, "", Storage::WrittenAtOnce},
        {"where_to_display", &G::whereToDisplay, 0, Storage::WrittenAtOnce},
        {"same_folder", &G::sameFolder, 0, Storage::WrittenAtOnce},
        {"width", &G::width, 80, Storage::WrittenAtOnce},
        {"height", &G::height, 80, Storage::WrittenAtOnce},
        {"image_type", &G::imageType, 0, Storage::WrittenAtOnce},
        {"keep_infos", &G::keepInfos, 0, Storage::WrittenAtOnce},
        {"activate", &G::activate, 0, Storage::WrittenAtOnce, 0, "Shell\\Enhancements"},
    };
    return table;
}

void ShellSettings::repair()
{
    if (width <= 0)
        width = 80;
    if (height <= 0)
        height = 80;
    if (whereToDisplay < 0 || whereToDisplay > 2)
        whereToDisplay = 0;
}

} // namespace zel::core
