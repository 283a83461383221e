// What this build does with each extension that the program knows: whether it reads such files
// (and with which reader), shows only the picture embedded in them, or neither; and whether a
// target row writes them. The supported-formats list and docs/formats.md both come from here.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace zel::convert {

enum class Reading
{
    Reads,
    ThroughPreview, // the picture that the file carries inside it, when it holds one
    Unproved, // no file of the kind can be made here to try it
    No,
};

struct FormatSupport
{
    Reading reading = Reading::No;
    std::string reader; // the reader's name, for Reads
    std::string reason; // why it is not read, for No and Unproved, when that is known
    bool written = false;
};

// The extensions (lower case, with their dot) that an available target row of any category
// writes.
std::set<std::string> writableExtensions();

// `extension` is lower case, with its dot; `writable` is what writableExtensions gives. An
// extension listed among pictures is judged by the picture loader; sounds and films by their
// routes, as mediaSupportOf says.
FormatSupport supportOf(std::string_view extension, const std::set<std::string>& writable);

// For an extension that the sound or film category lists: who reads such files there. Sounds
// and films are opened by what they hold, so the route of the extension names the reader, and
// an extension is claimed read only where a file of that kind was made here and converted
// (docs/formats.md's sweep proves it); nothing for other extensions.
std::optional<FormatSupport> mediaSupportOf(std::string_view extension);

} // namespace zel::convert
