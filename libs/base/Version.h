// The program's version, as every page, document and message of the program writes it, and the
// maker's web address: a setting, empty unless the user's settings name one.
#pragma once

#include <string>
#include <string_view>

namespace zel {

inline constexpr std::string_view productVersion = "3.45";
inline constexpr std::string_view productNameAndVersion = "Zelmorand v 3.45";

// The maker's web address that pages, files and boxes name; where it is empty they name none.
const std::string& makerAddress();
// Taken from the settings at start.
void useMakerAddress(std::string address);

} // namespace zel
