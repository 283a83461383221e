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
    FfmpegThenSox, // both name it; libsox reads what FFmpeg's reader of that name cannot
};

// `extension` is lower case, with its dot.
MediaReader mediaReaderFor(std::string_view extension);

} // namespace zel::media
