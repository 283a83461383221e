// Options of FlashPix targets. The "FPX" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct FpxOptions
{
    static constexpr std::string_view key = "FPX";
    static std::span<const Field<FpxOptions>> fields();

    int factor = 75;
    int compress = 1;
};

} // namespace zel::core
