// The version resource of a program or library: its fixed version numbers and its texts (company,
// description, file version ...), as the first string table holds them.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zel::resources {

struct VersionInfo
{
    std::array<uint16_t, 4> fileVersion{};
    std::array<uint16_t, 4> productVersion{};
    // Key and value, UTF-8, in the resource's order, of every string table.
    std::vector<std::pair<std::string, std::string>> strings;
};

// Reads a version resource of the portable layout (texts in UTF-16).
Result<VersionInfo> readVersionInfo(Bytes resource);

} // namespace zel::resources
