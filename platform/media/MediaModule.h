// The line between this door's classes and the module Zmedia, which holds every call into FFmpeg,
// libsox and the AMR encoder. Those libraries and theirs are many and slow to load, so the program
// does not link them: the module is opened the first time a sound or a film is touched, and the
// classes of the door hand each call to the interfaces below.
#pragma once

#include "media/Codecs.h"
#include "media/Film.h"
#include "media/FilmReader.h"
#include "media/FilmWriter.h"
#include "media/KnownExtensions.h"
#include "media/Sound.h"

#include <memory>

namespace zel::media {

struct FilmReader::State
{
    virtual ~State() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int frameCount() const = 0;
    virtual int rate() const = 0;
    virtual int scale() const = 0;
    virtual Result<Raster> next() = 0;
};

struct FilmWriter::State
{
    virtual ~State() = default;
    virtual Status addPicture(const Raster& picture) = 0;
    virtual int pictures() const = 0;
    virtual Status addSound(std::span<const int16_t> samples) = 0;
    virtual Status finish() = 0;
};

struct SoundReader::State
{
    virtual ~State() = default;
    virtual int rate() const = 0;
    virtual int channels() const = 0;
    virtual int sourceRate() const = 0;
    virtual int sourceChannels() const = 0;
    virtual double seconds() const = 0;
    virtual bool lengthIsStated() const = 0;
    virtual std::string codec() const = 0;
    virtual Result<std::span<const int16_t>> next() = 0;
    virtual double position() const = 0;
};

// The writers of sound: blocks of samples in, a file out.
struct SoundSink
{
    virtual ~SoundSink() = default;
    virtual Status write(std::span<const int16_t> samples) = 0;
    virtual Status finish() = 0;
};

struct SoundWriter::State : SoundSink
{
};

struct SoxWriter::State : SoundSink
{
};

struct AmrWriter::State : SoundSink
{
};

// Everything of the door that is not a member of an open reader or writer.
class MediaModule
{
public:
    virtual ~MediaModule() = default;

    virtual std::vector<CodecEntry> installedCodecs() = 0;
    virtual MediaReader mediaReaderFor(std::string_view extension) = 0;

    virtual Result<Raster> filmFrame(const std::filesystem::path& path, double percent) = 0;
    virtual Result<std::string> pictureCodec(const std::filesystem::path& path) = 0;
    virtual Result<std::unique_ptr<FilmReader::State>> openFilm(const std::filesystem::path& path)
        = 0;
    virtual Result<std::unique_ptr<FilmWriter::State>> createFilm(const std::filesystem::path& path,
        const FilmEncoding& encoding, int width, int height, int soundRate, int soundChannels)
        = 0;
    virtual Status convertFilm(const std::filesystem::path& source,
        const std::filesystem::path& target, const FilmEncoding& encoding,
        const std::function<bool(int percent)>& goOn)
        = 0;
    virtual Status forEachPicture(const std::filesystem::path& path,
        const std::function<Status(Raster picture, int percent)>& take)
        = 0;

    virtual std::string soundFormatOf(
        std::span<const uint8_t> head, std::span<const std::string_view> formats)
        = 0;
    virtual Result<std::unique_ptr<SoundReader::State>> openSound(
        const std::filesystem::path& path, int rate, int channels)
        = 0;
    virtual Result<std::unique_ptr<SoundReader::State>> openSound(
        ByteSource source, const std::string& format, int rate, int channels)
        = 0;
    virtual Result<std::unique_ptr<SoundWriter::State>> createSound(
        const std::filesystem::path& path, const SoundEncoding& encoding, int rate, int channels)
        = 0;
    virtual int nearestRate(const std::string& encoder, int rate) = 0;
    virtual Result<std::unique_ptr<SoxWriter::State>> createSox(
        const std::filesystem::path& path, const SoxEncoding& encoding, int rate, int channels)
        = 0;
    virtual Status decodeWithSox(
        const std::filesystem::path& source, const std::filesystem::path& wav, int rate)
        = 0;
    virtual Result<std::unique_ptr<AmrWriter::State>> createAmr(
        const std::filesystem::path& path, int rate, int channels)
        = 0;
    virtual Result<WaveFormat> getMediaAudioFormat(const std::filesystem::path& path) = 0;
    virtual Result<unsigned> getMediaDuration(const std::filesystem::path& path) = 0;
};

// The module's one entry, found by name.
inline constexpr const char* mediaModuleEntry = "zelMediaModule";
using MediaModuleEntry = MediaModule*();

} // namespace zel::media
