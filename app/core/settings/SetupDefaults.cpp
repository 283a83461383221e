#include "core/settings/SetupDefaults.h"

#include "base/Text.h"

#include <algorithm>
#include <array>

namespace zel::core {

std::span<const SetupValue> setupOnlyValues()
{
    static const std::array<SetupValue, 14> table{{
        {"Zelmorand", "image_type_list", 5},
        {"Zelmorand", "thumbnail_background", 1},
        {"Zelmorand", "formatIn", 3},
        {"Zelmorand", "formatOut", 3},
        {"Zelmorand", "defaultTiffCompression", 80},
        {"MAGIC", "addnoise", 0},
        {"MAGIC", "addnoiseFactor", 0},
        {"MAGIC", "blur", 0},
        {"MAGIC", "blurFactor", 0},
        {"MAGIC", "signature_img_dissolve", -1},
        {"MPEG", "MPEG_1", 0},
        {"PBM", "pnm_ascii", 0},
        {"PDF", "horizontal_ppp", 72},
        {"PDF", "vertical_ppp", 72},
    }};
    return table;
}

bool setupKeepsExisting(std::string_view name)
{
    static constexpr std::array<std::string_view, 19> kept{"toolbar_type", "thumbnail_size",
        "main_brush", "bip", "formatIn", "formatOut", "defaultTiffCompression", "pathTemp",
        "pathSaveImages", "pathLaunchImages", "pathLaunchAudio", "pathSaveAudio", "pathLaunchVideo",
        "pathSaveVideo", "launch_liste", "tooltips", "main_text_bold", "view_brush_hatch", "pdf"};
    return std::any_of(kept.begin(), kept.end(),
        [&](std::string_view candidate) { return equalsIgnoringCase(candidate, name); });
}

} // namespace zel::core
