// The program's version and the maker's web address, as every page, document and message of the
// program writes them.
#pragma once

#include <string_view>

namespace zel {

inline constexpr std::string_view productVersion = "3.45";
inline constexpr std::string_view productNameAndVersion = "Zelmorand v 3.45";
inline constexpr std::string_view makerAddress = "https://zelmorand.org";

} // namespace zel
