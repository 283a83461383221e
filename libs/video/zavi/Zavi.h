// Zavi: a film (AVI) made into an MPEG-1 system stream by our own video encoder, layer I/II
// audio encoder and multiplexer, or into an MPEG-1 video stream when it has no sound; and the
// sound of a film saved as a WAV file. The film is read through the media door.
#pragma once

#include "base/Result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zel::zavi {

// The settings of one conversion, as the switches give them.
struct MpegJobSettings
{
    int audioBitrate = 128; // kbit/s
    int systemRate = 150; // units of 1024 bytes a second
    bool cropEnabled = false;
    int cropWidth = 0;
    int cropHeight = 0;
    bool floatDct = false;
    bool padShortReads = false;
    int forcedFrameRateCode = 0;
    bool jointStereo = false;
    int audioLayer = 2;
    int searchPreset = 0;
    bool noAudio = false;
    bool videoCd = false;
    int vbvBufferSize = 20; // units of 16 kbit
};

// Reads the switches (element 0 of `arguments` is the caller's name and is skipped): letters
// after "-", several in one word, values in the rest of the word or the next one. A wrong value
// fails with its message; an unknown letter fails too.
Result<MpegJobSettings> parseMpegSwitches(const std::vector<std::string>& arguments);

struct MpegProgress
{
    // Before each picture: pictures coded so far and their total; false stops the conversion.
    std::function<bool(int done, int total)> picture;
    // A line for the user: "Audio conversion...", "Audio not found".
    std::function<void(const std::string&)> status;
    // Asked when the film's frame rate is none that the encoder takes: true codes it at 23.976.
    std::function<bool()> forceFrameRate;
};

// Converts `source` into `target`; a film without sound (or -n, or a forced frame rate) becomes
// a video stream named like the target with the extension ".mpg". Gives the path written.
// Nothing is left beside the target when it fails or is stopped.
Result<std::filesystem::path> AVItoMPEG(const std::filesystem::path& source,
    const std::filesystem::path& target, const std::vector<std::string>& arguments,
    const MpegProgress& progress = {});

// Saves the sound of `source` (its first sound stream, at its own rate and channels) as a
// 16-bit WAV file.
Status AVItoWAV(const std::filesystem::path& source, const std::filesystem::path& target);

} // namespace zel::zavi
