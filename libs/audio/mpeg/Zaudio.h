// Zaudio: an MPEG audio file (layers I, II and III) decoded into a WAV file, or played.
#pragma once

#include "audio/mpeg/Decoder.h"
#include "base/Bytes.h"
#include "base/Result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zel::mpeg {

struct DecodedSound
{
    int channels = 0;
    int samplingRate = 0;
    int frames = 0; // MPEG frames found
    std::vector<int16_t> pcm; // interleaved
};

// Decodes a whole stream in memory, for tests and short files.
Result<DecodedSound> decodeMpegAudio(
    Bytes file, ChannelChoice choice = ChannelChoice::Both, float scale = 32768.0f);

// Decodes `input` into a WAV file, frame by frame. `stopRequested` is polled between frames.
Status decodeMpegToWav(const std::filesystem::path& input, const std::filesystem::path& target,
    ChannelChoice choice = ChannelChoice::Both, float scale = 32768.0f,
    const std::function<bool()>& stopRequested = {});

// True when `input` is an MPEG audio stream from its start: its first frame follows its ID3 tags
// and is followed by another.
bool beginsAsMpegAudio(const std::filesystem::path& input);

// As decodeMpegToWav, for a conversion that takes only whole sources: a stream that the end of the
// file cuts inside a frame, or that holds fewer frames than its encoder's tag counts, is cut off.
Status decodeWholeMpegToWav(const std::filesystem::path& input, const std::filesystem::path& target,
    const std::function<bool()>& stopRequested = {});

// Plays `input` on the default sound device; fails when there is none.
Status playMpegAudio(const std::filesystem::path& input, ChannelChoice choice = ChannelChoice::Both,
    float scale = 32768.0f, const std::function<bool()>& stopRequested = {});

// The library's entry: arguments as a command line (without the program's name). "-p FILE"
// writes a WAV file; without it the sound is played on the default device. "-l", "-r" and "-d"
// choose the left channel, the right one or their mix; "-f SCALE" scales the output; "-b", "-c"
// and "-s" take a number and change nothing. The first word that is not an option is the input.
Status toWAV(const std::vector<std::string>& arguments);

} // namespace zel::mpeg
