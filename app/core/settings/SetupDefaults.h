// What setup writes for a new user beyond the fallbacks of the field tables: values that the
// program itself never reads, under the names they have always had, and which main values a
// second installation leaves as the user has them.
#pragma once

#include <span>
#include <string_view>
#include <variant>

namespace zel::core {

struct SetupValue
{
    std::string_view section;
    std::string_view name;
    std::variant<int, std::string_view> value;
};

std::span<const SetupValue> setupOnlyValues();

// True for a value of the main section that setup writes only when it is absent; setup rewrites
// every other default at each installation.
bool setupKeepsExisting(std::string_view name);

} // namespace zel::core
