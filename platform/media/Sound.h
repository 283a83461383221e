// The door to FFmpeg's and libsox's sound: a reader that decodes any sound (or a film's sound) to
// blocks of 16-bit samples at the rate and channel count asked for, and two writers that encode
// such blocks as they come, one through FFmpeg's encoders and muxers, one through libsox's file
// formats. Everything streams: memory stays the same however long the file.
#pragma once

#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zel::media {

// Bytes that are read through the caller rather than from a file of their own: a sound inside a
// container, say. `read` gives the bytes read (0 at the end, negative on an error); `seek` goes to
// an absolute position and gives it, or a negative number; `size` is the whole length.
struct ByteSource
{
    std::function<int(uint8_t* buffer, int count)> read;
    std::function<int64_t(int64_t position)> seek;
    std::function<int64_t()> size;
};

// The short name of the container format the first bytes of a file show, when it is one of
// `formats` ("acm", "wsaud", "ea" ...); empty otherwise.
std::string soundFormatOf(std::span<const uint8_t> head, std::span<const std::string_view> formats);

class SoundReader
{
public:
    // Opens the best sound stream of `path`; `rate` and `channels` of 0 keep the source's.
    static Result<SoundReader> open(
        const std::filesystem::path& path, int rate = 0, int channels = 0);
    // Opens the bytes of `source` as the container format named `format`.
    static Result<SoundReader> open(
        ByteSource source, const std::string& format, int rate = 0, int channels = 0);
    SoundReader(SoundReader&&) noexcept;
    SoundReader& operator=(SoundReader&&) noexcept;
    ~SoundReader();

    int rate() const;
    int channels() const;
    int sourceRate() const;
    int sourceChannels() const;
    // The stream's length in seconds, 0 when the file does not say. The samples that the file
    // tells the decoder to drop (an encoder's delay and padding) are not counted once they are
    // read.
    double seconds() const;
    // True when that length is written in the file, not guessed from its size and bit rate.
    bool lengthIsStated() const;
    // The short name of the source's codec: "pcm_s16le", "mp3" ...
    std::string codec() const;

    // The next block of interleaved samples; an empty block at the end. A damaged packet ends
    // the reading with an error, never with a shorter sound reported as whole.
    Result<std::span<const int16_t>> next();
    // Seconds of output delivered so far.
    double position() const;

    struct State;

private:
    explicit SoundReader(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// What FFmpeg writes: a muxer, an encoder and its bit rate (0 for the encoder's default).
struct SoundEncoding
{
    std::string muxer; // "mp3", "ogg", "asf" ...
    std::string encoder; // "libmp3lame", "libvorbis", "wmav2" ...
    int bitRate = 0;
    std::vector<std::pair<std::string, std::string>> tags; // the file's own attributes
    int quality = -1; // the encoder's compression level (an MP3's 0 best to 9), -1 its own
    bool infoFrame = true; // an MP3 opens with the frame that gives its length and rate
};

class SoundWriter
{
public:
    static Result<SoundWriter> create(
        const std::filesystem::path& path, const SoundEncoding& encoding, int rate, int channels);
    SoundWriter(SoundWriter&&) noexcept;
    SoundWriter& operator=(SoundWriter&&) noexcept;
    ~SoundWriter();

    // The rate the encoder takes that is nearest to `rate`.
    static int nearestRate(const std::string& encoder, int rate);

    Status write(std::span<const int16_t> samples);
    // Drains the encoder and writes the trailer.
    Status finish();

    struct State;

private:
    explicit SoundWriter(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// What libsox writes: its file type and, for raw and headerless types, the encoding.
struct SoxEncoding
{
    std::string type; // "8svx", "hcom", "vox" ...
    int bits = 16; // bits of each sample in the file, 0 for the type's own
    std::string encoding; // "signed", "unsigned", "alaw", "ulaw", "oki-adpcm", "" for the type's
};

class SoxWriter
{
public:
    static Result<SoxWriter> create(
        const std::filesystem::path& path, const SoxEncoding& encoding, int rate, int channels);
    SoxWriter(SoxWriter&&) noexcept;
    SoxWriter& operator=(SoxWriter&&) noexcept;
    ~SoxWriter();

    Status write(std::span<const int16_t> samples);
    Status finish();

    struct State;

private:
    explicit SoxWriter(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// Decodes a sound file that only libsox reads (Turtle Beach, Sounder, Dialogic ADPCM ...) into a
// 16-bit WAV file. `rate` is taken by a file that states none, such as Dialogic ADPCM.
Status decodeWithSox(
    const std::filesystem::path& source, const std::filesystem::path& wav, int rate);

// AMR narrow-band speech at 12.2 kbit/s in its own file (8000 Hz mono).
class AmrWriter
{
public:
    static Result<AmrWriter> create(const std::filesystem::path& path, int rate, int channels);
    AmrWriter(AmrWriter&&) noexcept;
    AmrWriter& operator=(AmrWriter&&) noexcept;
    ~AmrWriter();

    Status write(std::span<const int16_t> samples);
    Status finish();

    struct State;

private:
    explicit AmrWriter(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// The wave format of a media file's sound stream, as a WAV file's format chunk states it.
struct WaveFormat
{
    uint16_t formatTag = 0; // 1 for PCM, otherwise the sound's registered tag (0 for none)
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

// The format of the sound stream of any media file FFmpeg opens; an error for a file without
// sound or whose length is unknown.
Result<WaveFormat> getMediaAudioFormat(const std::filesystem::path& path);

// The length of that sound stream in milliseconds, the rest dropped.
Result<unsigned> getMediaDuration(const std::filesystem::path& path);

} // namespace zel::media
