// Options of JPEG 2000 targets. The "JPEG 2000" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct Jpeg2000Options
{
    static constexpr std::string_view key = "JPEG 2000";
    static std::span<const Field<Jpeg2000Options>> fields();

    int quality = 75;
    int rate = 0;
    int lossless_coding = 0;
    int file_size = 0;
};

} // namespace zel::core
