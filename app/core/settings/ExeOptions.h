// Title and about texts of self-showing pictures. The "EXE" group of the settings.
#pragma once

#include "core/settings/Field.h"

#include <span>
#include <string>

namespace zel::core {

struct ExeOptions
{
    static constexpr std::string_view key = "EXE";
    static std::span<const Field<ExeOptions>> fields();

    std::string title;
    std::string about1;
    std::string about2;
};

} // namespace zel::core
