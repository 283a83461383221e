// Styled text of the viewer. The "TXTEFFECTS" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct TxtEffectsOptions
{
    static constexpr std::string_view key = "TXTEFFECTS";
    static std::span<const Field<TxtEffectsOptions>> fields();

    int bold = 0;
    int text_color = 0;
    int pointsize = 0;
    int underlined = 0;
    int italic = 0;
    int onTextWithEffectsWithStaightLines = 0;
    int bOutlineOnly = 0;
    std::string szTextWithEffects;
    std::string fontFace;
};

} // namespace zel::core
