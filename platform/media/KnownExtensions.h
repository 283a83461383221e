// Whether the outside sound and film libraries read files with an extension: a demuxer of
// FFmpeg that names it, or a file type of libsox.
#pragma once

#include <string_view>

namespace zel::media {

enum class MediaReader
{
    None,
    Ffmpeg,
    Sox,
};

// `extension` is lower case, with its dot.
MediaReader mediaReaderFor(std::string_view extension);

} // namespace zel::media
