// What this build does with each extension that the program knows: whether it reads such files
// (and with which reader), shows only the picture embedded in them, or neither; and whether a
// target row writes them. The supported-formats list and docs/formats.md both come from here.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace zel::convert {

enum class Reading
{
    Reads,
    ThroughPreview, // the picture that the file carries inside it, when it holds one
    No,
};

struct FormatSupport
{
    Reading reading = Reading::No;
    std::string reader; // the reader's name, for Reads
    bool written = false;
};

// The extensions (lower case, with their dot) that an available target row of any category
// writes.
std::set<std::string> writableExtensions();

// `extension` is lower case, with its dot; `writable` is what writableExtensions gives.
FormatSupport supportOf(std::string_view extension, const std::set<std::string>& writable);

} // namespace zel::convert
