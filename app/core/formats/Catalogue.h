// The format catalogue: the picture formats that the file list can draw as thumbnails, one row a
// format in a fixed order, each with the name under which its thumbnail switch is stored. The
// switches themselves belong to the display settings; they are handed in as one bit a row.
#pragma once

#include <bitset>
#include <optional>
#include <span>
#include <string_view>

namespace zel::core {

struct CatalogueRow
{
    std::string_view extension; // without the dot, as listed ("xAF" stands for .0af to .7af)
    std::string_view valueName; // the stored switch's name; "PS " keeps its blank
    std::string_view description; // the extension, a blank and the format's name
};

inline constexpr size_t catalogueSize = 639;
using ThumbnailSwitches = std::bitset<catalogueSize>;

std::span<const CatalogueRow> formatCatalogue();

// The row whose switch is stored under `valueName` (compared with case, blanks count).
std::optional<size_t> catalogueRowOf(std::string_view valueName);

// Whether files with this extension (with its dot) are drawn as thumbnails.
bool isThumbnailEnabled(std::string_view extension, const ThumbnailSwitches& switches);

} // namespace zel::core
