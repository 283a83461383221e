// Which ImageMagick coder reads a source. Many extensions are JPEG, TIFF, BMP, PCX or PNG under
// another name, and some can be told apart only by their first bytes; naming the coder keeps
// ImageMagick from guessing, and from parsing the file's name.
#pragma once

#include "base/Bytes.h"

#include <string>
#include <string_view>

namespace zel::convert {

struct SourceCoder
{
    std::string coder; // "" when the content decides
    bool matched = false; // the extension is one of the table's
};

// The coder for a source with this extension (lower case, with its dot) and these first bytes.
SourceCoder sourceCoder(std::string_view extension, Bytes head);

} // namespace zel::convert
