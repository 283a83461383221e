// Options of PNG targets. The "PNG" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct PngOptions
{
    static constexpr std::string_view key = "PNG";
    static std::span<const Field<PngOptions>> fields();

    int color = 0;
    int comment = 0;
    int compresscomment = 0;
    int nbcolors = 0;
    int interlace = 1;
    int png_type = 0;
    int quality = 0;
    int transparency = 0;
    std::string commentTxt;
};

} // namespace zel::core
