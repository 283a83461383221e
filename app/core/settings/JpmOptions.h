// Options of JPM targets and of reading JPM documents. The "JPM" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct JpmOptions
{
    static constexpr std::string_view key = "JPM";
    static std::span<const Field<JpmOptions>> fields();

    int extract_all_pages = 1;
    int extract_this_page = 0;
    int extract_layer = 0;
    int background_coder = 1;
    int foreground_coder = 1;
    int compression = 6;
    int bitonal_coder = 1;
    int do_downsampling_background = 0;
    int downsampling_background = 3;
    int do_downsampling_foreground = 0;
    int downsampling_foreground = 3;
    int add_a_preview = 0;
    int downsampling_preview = 0;
    int add_a_thumbnail = 0;
    int downsampling_thumbnail = 0;
    std::string extract_scale = "1.0";
};

} // namespace zel::core
