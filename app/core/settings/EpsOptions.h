// Options of EPS targets. The "EPS" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct EpsOptions
{
    static constexpr std::string_view key = "EPS";
    static std::span<const Field<EpsOptions>> fields();

    int eps_type = 0;
    int compression_type = 0;
};

} // namespace zel::core
