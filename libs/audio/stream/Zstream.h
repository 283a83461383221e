// Zstream: the sound of any media file that FFmpeg reads (films, compressed sound), decoded and
// written as a 16-bit PCM WAV file with its real sizes, streaming in constant memory.
#pragma once

#include "base/Result.h"

#include <filesystem>
#include <functional>

namespace zel::audio {

// Called with the whole seconds done and the seconds in all; false stops the copy.
using StreamProgress = std::function<bool(int seconds, int total)>;

// Writes the first sound stream of `source` to the WAV file `target`. Nothing is left at
// `target` when the source has no sound, is damaged, or the copy is stopped.
Status STREAMtoWAV(const std::filesystem::path& source, const std::filesystem::path& target,
    const StreamProgress& progress = {});

} // namespace zel::audio
