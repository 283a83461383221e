// Options of ZIP packing. The "ZIP" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct ZipOptions
{
    static constexpr std::string_view key = "ZIP";
    static std::span<const Field<ZipOptions>> fields();

    int compressMax = 1;
    int delete_after = 0;
    std::string zip_target;
};

} // namespace zel::core
