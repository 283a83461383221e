// The pieces every web album page builder shares: escaping for pages and scripts, colour texts,
// thumbnail boxes and picture copies that never overwrite one another.
#pragma once

#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zel::html {

// Text made safe inside an element or a quoted attribute. Bytes that are no UTF-8 become
// replacement marks.
std::string escapeHtml(std::string_view text);

// Text made safe inside a double-quoted script string that sits in a page; bytes that are no
// UTF-8 become replacement marks.
std::string escapeScript(std::string_view text);

// A file name made safe inside an address: every byte but letters, digits and "-._~" is written
// as %XX, so "My Cat#1.jpg" becomes "My%20Cat%231.jpg".
std::string addressOf(std::string_view name);

// The thumbnail box for a thumbnail type: 0 = 100, 1 = 170, 2 = 200, 3 = 300 pixels.
int thumbnailBox(int thumbnailType);

struct Size
{
    int width = 0;
    int height = 0;
};

// A picture of width by height scaled down to fit the box, keeping its proportions.
Size thumbnailSize(int width, int height, int box);

// Copies a picture into folder under its own name, blanks made "_"; when that name is taken by
// another file, takes "name_2.ext", "name_3.ext" ...; a copy already there with the same bytes is
// used again, so writing an album twice into one folder does not double its pictures. Returns the
// name used.
Result<std::string> copyPicture(
    const std::filesystem::path& source, const std::filesystem::path& folder);

} // namespace zel::html
