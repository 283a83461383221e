// Extension tests of the dispatchers: an extension (with its dot) is compared with a text over at
// most `length` characters without regard to case, the end of the extension taking part, so a text
// shorter than `length` must be the whole extension and a longer one only has to begin it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zel::imageconv {

struct ExtensionTest
{
    std::string_view text;
    int length = 4;
    bool threeLettersExactly = false; // the extension must also be exactly three characters

    bool matches(std::string_view extension) const;
};

using ExtensionTests = std::vector<ExtensionTest>;

bool anyMatches(const ExtensionTests& tests, std::string_view extension);

// The extension of a path as the dispatchers see it: from the last dot of the file name, dot
// included; empty when the name has none.
std::string extensionOf(std::string_view path);

} // namespace zel::imageconv
