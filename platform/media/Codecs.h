// The codecs that the film and sound library of this system has: what the list of installed
// filters shows.
#pragma once

#include <string>
#include <vector>

namespace zel::media {

enum class CodecKind
{
    Video,
    Audio,
    Subtitle,
    Other,
};

struct CodecEntry
{
    std::string name; // "h264"
    std::string description; // "H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10"
    CodecKind kind = CodecKind::Other;
    bool decodes = false;
    bool encodes = false;
};

// One entry a codec name, decoders and encoders of one name joined, sorted by name.
std::vector<CodecEntry> installedCodecs();

} // namespace zel::media
