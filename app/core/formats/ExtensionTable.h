// The one extension table: for every extension the program knows, the categories that list it,
// its source route and its FormatNumber. Values marked ByRule are decided by the content,
// category and target rules of the classifiers; everything else is read here.
#pragma once

#include "core/formats/FormatNumber.h"
#include "core/formats/Route.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zel::core {

// Where an extension is listed. The ByContent flags ask the file's first bytes.
enum class In : std::uint8_t
{
    None = 0,
    Images = 1 << 0,
    ImagesByContent = 1 << 1,
    Audio = 1 << 2,
    Video = 1 << 3,
    Text = 1 << 4,
    Resources = 1 << 5, // holds icons or pictures to extract
    ResourcesByContent = 1 << 6,
};

constexpr In operator|(In a, In b)
{
    return In(std::uint8_t(a) | std::uint8_t(b));
}

constexpr bool has(In set, In flag)
{
    return (std::uint8_t(set) & std::uint8_t(flag)) != 0;
}

struct ExtensionRow
{
    std::string_view extension; // lower case, with its dot
    In in;
    Route route;
    FormatNumber number;
};

std::span<const ExtensionRow> extensionTable();

// The row of an extension, compared without case; null when the program does not know it.
const ExtensionRow* findExtension(std::string_view extension);

// ASCII lower case; other bytes stay as they are.
std::string lowerAscii(std::string_view text);

// The extension of a path's final component, from its last dot on, the dot included; empty
// when the name has no dot.
std::string extensionOf(std::string_view path);

} // namespace zel::core
