// How Photoshop files are read. The "PSD" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct PsdOptions
{
    static constexpr std::string_view key = "PSD";
    static std::span<const Field<PsdOptions>> fields();

    int one_layer_one_file = 1;
};

} // namespace zel::core
