// Options of GIF targets and of reading multi-frame GIF files. The "GIF" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct GifOptions
{
    static constexpr std::string_view key = "GIF";
    static std::span<const Field<GifOptions>> fields();

    int color = 0;
    int comment = 0;
    int compress = 0;
    int extract_all = 1;
    int from_page = 0;
    int interlace = 0;
    int interval = 0;
    int loop = 0;
    int nbcolors = 0;
    int to_page = 0;
    int transparency = 0;
    int type = 0;
    std::string commentTxt;
};

} // namespace zel::core
