/*
 * Answers which library can read an extension by asking FFmpeg's demuxers and libsox's file types
 * themselves, so the answer follows the installed libraries.
 */
#include "media/ModuleParts.h"

extern "C" {
#include <libavformat/avformat.h>
}
#include <sox.h>

#include <string>

namespace zel::media::module {

namespace {

// Whether `name` is one of the comma-separated words of `list`.
bool listed(const char* list, std::string_view name)
{
    if (list == nullptr)
        return false;
    std::string_view words(list);
    while (!words.empty()) {
        const size_t comma = words.find(',');
        // Whole words are compared: "mp" does not match in "mov,mp4". Without a comma left, substr
        // takes the rest, so the last word is compared too.
        if (words.substr(0, comma) == name)
            return true;
        if (comma == std::string_view::npos)
            break;
        words.remove_prefix(comma + 1);
    }
    return false;
}

} // namespace

MediaReader mediaReaderFor(std::string_view extension)
{
    // Turns away "" and a lone ".", so `name` has at least one character.
    if (extension.size() < 2 || extension[0] != '.')
        return MediaReader::None;
    const std::string_view name = extension.substr(1);
    bool ffmpeg = false;
    void* position = nullptr;
    while (const AVInputFormat* format = av_demuxer_iterate(&position))
        if (listed(format->extensions, name) || std::string_view(format->name) == name)
            ffmpeg = true;
    // Started once, at the first call that gets here; a failure is remembered and libsox then
    // counts as reading nothing.
    static const bool started = sox_format_init() == SOX_SUCCESS;
    const bool sox = started && sox_find_format(std::string(name).c_str(), sox_false) != nullptr;
    if (ffmpeg)
        return sox ? MediaReader::FfmpegThenSox : MediaReader::Ffmpeg;
    return sox ? MediaReader::Sox : MediaReader::None;
}

} // namespace zel::media::module
