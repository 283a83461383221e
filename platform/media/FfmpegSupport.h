// Small helpers that every file of this door shares around FFmpeg's libraries: readable errors,
// the one way a path becomes an input or output (the file protocol only) and channel layouts.
#pragma once

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

#include <filesystem>
#include <string>

namespace zel::media {

inline std::string describe(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg parses names: "file:" and an absolute path keep it from reading another protocol.
inline std::string fileUrl(const std::filesystem::path& path)
{
    return "file:" + std::filesystem::absolute(path).string();
}

inline AVChannelLayout layoutOf(int channels)
{
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, channels);
    return layout;
}

} // namespace zel::media
