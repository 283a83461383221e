// Reads and writes a main setting by its stored name, through the field table of MainSettings.
// The window names the values it keeps (view mode, browse root, toolbar kind ...) and takes the
// table's value when the table has that row, its own fallback otherwise.
#pragma once

#include "core/settings/MainSettings.h"

#include <string>
#include <string_view>

namespace zel::browser {

int mainInteger(const core::MainSettings& settings, std::string_view name, int fallback);
std::string mainText(
    const core::MainSettings& settings, std::string_view name, std::string_view fallback = {});
// False when the table has no such row; the value then lives only as long as the window.
bool setMainInteger(core::MainSettings& settings, std::string_view name, int value);
bool setMainText(core::MainSettings& settings, std::string_view name, std::string_view value);

} // namespace zel::browser
