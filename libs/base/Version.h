// The program's version, as every page, document and message of the program writes it.
#pragma once

#include <string_view>

namespace zel {

inline constexpr std::string_view productVersion = "3.45";
inline constexpr std::string_view productNameAndVersion = "Zelmorand v 3.45";

} // namespace zel
