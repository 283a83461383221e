// Options of TIFF targets and of reading multi-page TIFF files. The "TIFF" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>
#include <string_view>

namespace zel::core {

struct TiffOptions
{
    static constexpr std::string_view key = "TIFF";
    static std::span<const Field<TiffOptions>> fields();
    // A resolution below one dot per inch is none.
    void repair();

    int type = 0;
    int nbcolors = 0;
    int dpi_horizontal = 0;
    int dpi_vertical = 0;
    int compression = 0;
    int copyright = 0;
    int comment = 0;
    int author = 0;
    int from_page = 0;
    int to_page = 0;
    int all_pages = 1;
    int resolution = 0;
    std::string copyrightTxt;
    std::string authorTxt;
    std::string commentTxt;
};

// The name of a stored compression that TIFF files here cannot be written with (CCITT run
// lengths, BZip), empty for one they can.
std::string_view unwritableTiffCompression(int compression);

} // namespace zel::core
