// Zfifa: the sound inside a game's resource file written as a PCM WAV file. Zfifa decodes
// nothing itself: plug-ins (GameAudioPlugin.h), loaded from the files "ZF_*.so" in its own
// folder, list the entries of the file, recognise the sounds in them and decode them.
#pragma once

#include "base/Result.h"

#include <filesystem>
#include <functional>
#include <string>

namespace zel::audio {

// Called with the percentage of the sound written; false stops the conversion.
using GameAudioProgress = std::function<bool(int percent)>;
// Called with what the conversion does now: the entry being looked at while a file of several
// entries is scanned, then each step of writing the WAV file ("Writing RIFF header..." ...).
using GameAudioStatus = std::function<void(const std::string& line)>;

// The folder the plug-ins are loaded from: the one that holds Zfifa itself.
std::filesystem::path gamePluginFolder();

// Writes the first sound that the plug-ins find in `source` to the WAV file `target` (a 46-byte
// header and the decoder's own samples). Nothing is left at `target` when no plug-in knows the
// file, the decoding fails or the conversion is stopped. An empty `pluginFolder` is Zfifa's own.
Status gameAudioToWAV(const std::filesystem::path& source, const std::filesystem::path& target,
    const GameAudioProgress& progress = {}, const std::filesystem::path& pluginFolder = {},
    const GameAudioStatus& status = {});

} // namespace zel::audio
