// The entry of the module Zmedia: the door's MediaModule over the functions of the module's files.
#include "media/ModuleParts.h"

namespace zel::media::module {

namespace {

// Holds no data; each call goes straight to the function of the same name in the namespace. The
// `module::` in front is essential: without it the name would find the member itself, which would
// call itself without end.
class Entries final : public MediaModule
{
public:
    std::vector<CodecEntry> installedCodecs() override { return module::installedCodecs(); }
    MediaReader mediaReaderFor(std::string_view extension) override
    {
        return module::mediaReaderFor(extension);
    }

    Result<Raster> filmFrame(const std::filesystem::path& path, double percent) override
    {
        return module::filmFrame(path, percent);
    }
    Result<std::string> pictureCodec(const std::filesystem::path& path) override
    {
        return module::pictureCodec(path);
    }
    // The returned object's virtual functions and destructor are code of this module, so the
    // module has to stay loaded until the last such reader or writer is destroyed. The same holds
    // for the other calls that return a State.
    Result<std::unique_ptr<FilmReader::State>> openFilm(const std::filesystem::path& path) override
    {
        return module::openFilm(path);
    }
    Result<std::unique_ptr<FilmWriter::State>> createFilm(const std::filesystem::path& path,
        const FilmEncoding& encoding, int width, int height, int soundRate,
        int soundChannels) override
    {
        return module::createFilm(path, encoding, width, height, soundRate, soundChannels);
    }
    Status convertFilm(const std::filesystem::path& source, const std::filesystem::path& target,
        const FilmEncoding& encoding, const std::function<bool(int percent)>& goOn) override
    {
        return module::convertFilm(source, target, encoding, goOn);
    }
    Status forEachPicture(const std::filesystem::path& path,
        const std::function<Status(Raster picture, int percent)>& take) override
    {
        return module::forEachPicture(path, take);
    }

    std::string soundFormatOf(
        std::span<const uint8_t> head, std::span<const std::string_view> formats) override
    {
        return module::soundFormatOf(head, formats);
    }
    Result<std::unique_ptr<SoundReader::State>> openSound(
        const std::filesystem::path& path, int rate, int channels) override
    {
        return module::openSound(path, rate, channels);
    }
    // Told apart from the overload above by its arguments: this one reads from a ByteSource, which
    // has no file name to go by, and so is given the format as well.
    Result<std::unique_ptr<SoundReader::State>> openSound(
        ByteSource source, const std::string& format, int rate, int channels) override
    {
        // The source arrives by value and is moved on, so it is handed over rather than copied a
        // second time.
        return module::openSound(std::move(source), format, rate, channels);
    }
    Result<std::unique_ptr<SoundWriter::State>> createSound(const std::filesystem::path& path,
        const SoundEncoding& encoding, int rate, int channels) override
    {
        return module::createSound(path, encoding, rate, channels);
    }
    int nearestRate(const std::string& encoder, int rate) override
    {
        return module::nearestRate(encoder, rate);
    }
    Result<std::unique_ptr<SoxWriter::State>> createSox(const std::filesystem::path& path,
        const SoxEncoding& encoding, int rate, int channels) override
    {
        return module::createSox(path, encoding, rate, channels);
    }
    Status decodeWithSox(
        const std::filesystem::path& source, const std::filesystem::path& wav, int rate) override
    {
        return module::decodeWithSox(source, wav, rate);
    }
    Result<std::unique_ptr<AmrWriter::State>> createAmr(
        const std::filesystem::path& path, int rate, int channels) override
    {
        return module::createAmr(path, rate, channels);
    }
    Result<WaveFormat> getMediaAudioFormat(const std::filesystem::path& path) override
    {
        return module::getMediaAudioFormat(path);
    }
    Result<unsigned> getMediaDuration(const std::filesystem::path& path) override
    {
        return module::getMediaDuration(path);
    }
};

} // namespace

} // namespace zel::media::module

// C linkage keeps the name unmangled, so that it matches the string in mediaModuleEntry by which
// it is looked up. The visibility attribute exports it even when the module is built with hidden
// symbols.
extern "C" __attribute__((visibility("default"))) zel::media::MediaModule* zelMediaModule()
{
    // Built at the first call and shared by all later ones, which get the same pointer. The module
    // owns it: a caller must neither delete it nor use it after unloading the module.
    static zel::media::module::Entries entries;
    return &entries;
}
