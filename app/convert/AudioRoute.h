// The conversion of sounds, and of films' sound: each source is decoded and encoded as it streams,
// into a file beside the target that is put in place only when it is whole. A row's writer id
// names its encoding in one table; a row that nothing here encodes fails with its reason.
#pragma once

#include "convert/Conversion.h"

#include <functional>
#include <optional>
#include <string_view>

namespace zel::convert {

enum class SoundSink
{
    Ffmpeg, // an FFmpeg encoder in an FFmpeg container
    Sox, // a libsox file type
    Wav, // our own 46-byte-header WAV writer
    Amr, // the AMR narrow-band speech encoder
};

struct SoundTarget
{
    std::string_view id; // the target row's writer id
    SoundSink sink;
    std::string_view container; // FFmpeg's muxer or libsox's file type
    std::string_view codec; // FFmpeg's encoder or libsox's encoding ("" for the type's own)
    int bits = 16; // bits a sample in a libsox file
    int bitRate = 0; // FFmpeg encoders, 0 for the encoder's default
    int rate = 0; // a rate the format requires, 0 keeps the source's
    int channels = 0; // a channel count the format requires, 0 keeps the source's
    bool lossless = false;
    int quality = -1; // FFmpeg encoders: the compression level, -1 for the encoder's own
    bool infoFrame = true; // MP3: the frame that gives the file's length and rate
};

// The encoding of a writer id, or nothing when it is not a sound target of ours.
std::optional<SoundTarget> soundTarget(std::string_view id);

// Writes one target: `produce` fills the path it is given (or, when it puts the file in place
// itself, the target), and the target appears only when it succeeded. The steps around it (the
// name, the existing-file question, the dates) are those of every route of files.
using Producer = std::function<Status(const fs::path& path, bool& stopped)>;
// `written` holds the files the batch wrote before and takes this one's.
FileOutcome convertOne(const ConversionRequest& request, const core::TargetRow& row,
    const fs::path& source, bool putsInPlace, const Producer& produce, Questions& questions,
    Progress& progress, WrittenFiles& written);

// The command lines of the MP3 programs: the options' switches in their order, then the WAV and
// the MP3. A row that the option lists do not hold leaves its switch out.
std::vector<std::string> lameArguments(
    const core::LameOptions& options, const fs::path& wav, const fs::path& mp3);
std::vector<std::string> bladeArguments(
    const core::BladeOptions& options, const fs::path& wav, const fs::path& mp3);

// Who decodes a sound (or a film's sound) before it is encoded. FFmpeg opens files by what they
// hold, so every source that no other reader is named for goes to it.
enum class SoundDecoder
{
    Dictation, // the WAV file inside a dictation file
    Sox, // the sound library: types that FFmpeg does not read
    GameAudio, // the game-audio plug-ins
    Midi, // rendered by timidity
    MpegAudio, // our MPEG audio decoder, for a stream of its frames; FFmpeg for anything else
    MpegAudioThenSox, // the same, and the sound library where FFmpeg cannot read the rest
    Ffmpeg,
    FfmpegThenSox, // FFmpeg, and the sound library where FFmpeg's reader of the name cannot
};
SoundDecoder soundDecoderOf(const fs::path& source);
std::string_view soundDecoderName(SoundDecoder decoder);

// True for the requests that this route converts: the audio and video categories.
bool takesMedia(const ConversionRequest& request);

// Converts every file of an audio or video request, one outcome a file.
std::vector<FileOutcome> convertSounds(
    const ConversionRequest& request, Questions& questions, Progress& progress);

} // namespace zel::convert
