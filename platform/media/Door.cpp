// The door's classes and functions as the rest of the program sees them: each hands its call to
// the module Zmedia, which is opened the first time one of them is used.
#include "base/OptionalModule.h"
#include "media/MediaModule.h"

namespace zel::media {

namespace {

constexpr const char* moduleLibrary = "libZmedia.so";

// The static is initialised once, even with several threads calling, and it keeps a failure as
// well as a success: after a failed load, later calls return the same error without another try.
Result<MediaModule*> module()
{
    static const Result<MediaModule*> loaded
        = OptionalModule::loadInterface<MediaModule>(moduleLibrary, "Zmedia", mediaModuleEntry);
    return loaded;
}

} // namespace

// The return type has no room for an error, so a module that cannot be loaded shows as an empty
// list.
std::vector<CodecEntry> installedCodecs()
{
    auto entries = module();
    return entries ? (*entries)->installedCodecs() : std::vector<CodecEntry>{};
}

// A missing module gives the same answer, None, as an extension without a reader can.
MediaReader mediaReaderFor(std::string_view extension)
{
    auto entries = module();
    return entries ? (*entries)->mediaReaderFor(extension) : MediaReader::None;
}

// ---- films ----

Result<Raster> filmFrame(const std::filesystem::path& path, double percent)
{
    // and_then runs the lambda only when the module is loaded; otherwise its load error is
    // returned as it stands.
    return module().and_then(
        [&](MediaModule* entries) { return entries->filmFrame(path, percent); });
}

Result<std::string> pictureCodec(const std::filesystem::path& path)
{
    return module().and_then([&](MediaModule* entries) { return entries->pictureCodec(path); });
}

// An error in finding the codec counts as no, so false does not prove that the film was readable.
bool isMotionJpeg(const std::filesystem::path& path)
{
    const auto codec = pictureCodec(path);
    return codec && *codec == "mjpeg";
}

// The reader becomes the sole owner of the state, which does the work behind each method.
FilmReader::FilmReader(std::unique_ptr<State> state)
    : state_(std::move(state))
{
}
// A move empties the state of the source. A moved-from reader may only be destroyed or assigned
// to, because the methods below use state_ without a test.
FilmReader::FilmReader(FilmReader&&) noexcept = default;
FilmReader& FilmReader::operator=(FilmReader&&) noexcept = default;
FilmReader::~FilmReader() = default;

// and_then carries an error from loading or from opening through to the caller; transform runs
// only on success and wraps the state, so a returned reader starts with what the module delivered.
Result<FilmReader> FilmReader::open(const std::filesystem::path& path)
{
    return module()
        .and_then([&](MediaModule* entries) { return entries->openFilm(path); })
        .transform([](auto state) { return FilmReader(std::move(state)); });
}

int FilmReader::width() const
{
    return state_->width();
}
int FilmReader::height() const
{
    return state_->height();
}
int FilmReader::frameCount() const
{
    return state_->frameCount();
}
int FilmReader::rate() const
{
    return state_->rate();
}
int FilmReader::scale() const
{
    return state_->scale();
}
// Advances the shared state, hence not const, unlike the queries above.
Result<Raster> FilmReader::next()
{
    return state_->next();
}

FilmWriter::FilmWriter(std::unique_ptr<State> state)
    : state_(std::move(state))
{
}
// As with the reader, a move hands over the state, and the source must not be written to
// afterwards.
FilmWriter::FilmWriter(FilmWriter&&) noexcept = default;
FilmWriter& FilmWriter::operator=(FilmWriter&&) noexcept = default;
FilmWriter::~FilmWriter() = default;

Result<FilmWriter> FilmWriter::create(const std::filesystem::path& path,
    const FilmEncoding& encoding, int width, int height, int soundRate, int soundChannels)
{
    return module()
        .and_then([&](MediaModule* entries) {
            // Width and height come before the sound's rate and channels; all four are ints, so
            // the order here must match the module's.
            return entries->createFilm(path, encoding, width, height, soundRate, soundChannels);
        })
        .transform([](auto state) { return FilmWriter(std::move(state)); });
}

Status FilmWriter::addPicture(const Raster& picture)
{
    return state_->addPicture(picture);
}
int FilmWriter::pictures() const
{
    return state_->pictures();
}
Status FilmWriter::addSound(std::span<const int16_t> samples)
{
    return state_->addSound(samples);
}
// The writer's destructor returns no status, so errors at the end of the film can be reported only
// through this call.
Status FilmWriter::finish()
{
    return state_->finish();
}

Status convertFilm(const std::filesystem::path& source, const std::filesystem::path& target,
    const FilmEncoding& encoding, const std::function<bool(int percent)>& goOn)
{
    // The callback is passed on by reference within this call, without a copy made here.
    return module().and_then(
        [&](MediaModule* entries) { return entries->convertFilm(source, target, encoding, goOn); });
}

// The callback receives each picture by value and returns a Status, so it can own the picture and
// report its own failure.
Status forEachPicture(const std::filesystem::path& path,
    const std::function<Status(Raster picture, int percent)>& take)
{
    return module().and_then(
        [&](MediaModule* entries) { return entries->forEachPicture(path, take); });
}

// ---- sound ----

std::string soundFormatOf(std::span<const uint8_t> head, std::span<const std::string_view> formats)
{
    auto entries = module();
    return entries ? (*entries)->soundFormatOf(head, formats) : std::string();
}

SoundReader::SoundReader(std::unique_ptr<State> state)
    : state_(std::move(state))
{
}
SoundReader::SoundReader(SoundReader&&) noexcept = default;
SoundReader& SoundReader::operator=(SoundReader&&) noexcept = default;
SoundReader::~SoundReader() = default;

// Rate and channels are the values asked for at opening; sourceRate and sourceChannels below are
// separate queries.
Result<SoundReader> SoundReader::open(const std::filesystem::path& path, int rate, int channels)
{
    return module()
        .and_then([&](MediaModule* entries) { return entries->openSound(path, rate, channels); })
        .transform([](auto state) { return SoundReader(std::move(state)); });
}

// The byte source is taken by value and moved into the module, so this function keeps no copy. If
// the module cannot be loaded, the source is destroyed with the parameter.
Result<SoundReader> SoundReader::open(
    ByteSource source, const std::string& format, int rate, int channels)
{
    return module()
        .and_then([&](MediaModule* entries) {
            return entries->openSound(std::move(source), format, rate, channels);
        })
        .transform([](auto state) { return SoundReader(std::move(state)); });
}

int SoundReader::rate() const
{
    return state_->rate();
}
int SoundReader::channels() const
{
    return state_->channels();
}
int SoundReader::sourceRate() const
{
    return state_->sourceRate();
}
int SoundReader::sourceChannels() const
{
    return state_->sourceChannels();
}
double SoundReader::seconds() const
{
    return state_->seconds();
}
bool SoundReader::lengthIsStated() const
{
    return state_->lengthIsStated();
}
std::string SoundReader::codec() const
{
    return state_->codec();
}
// A span does not own its samples; a caller that needs them for longer must copy them.
Result<std::span<const int16_t>> SoundReader::next()
{
    return state_->next();
}
double SoundReader::position() const
{
    return state_->position();
}

SoundWriter::SoundWriter(std::unique_ptr<State> state)
    : state_(std::move(state))
{
}
SoundWriter::SoundWriter(SoundWriter&&) noexcept = default;
SoundWriter& SoundWriter::operator=(SoundWriter&&) noexcept = default;
SoundWriter::~SoundWriter() = default;

Result<SoundWriter> SoundWriter::create(
    const std::filesystem::path& path, const SoundEncoding& encoding, int rate, int channels)
{
    return module()
        .and_then([&](MediaModule* entries) {
            return entries->createSound(path, encoding, rate, channels);
        })
        .transform([](auto state) { return SoundWriter(std::move(state)); });
}

// Without the module the rate comes back unchanged, for example 44100 for 44100, so the result is
// then no proof that the encoder accepts it.
int SoundWriter::nearestRate(const std::string& encoder, int rate)
{
    auto entries = module();
    return entries ? (*entries)->nearestRate(encoder, rate) : rate;
}

Status SoundWriter::write(std::span<const int16_t> samples)
{
    return state_->write(samples);
}
Status SoundWriter::finish()
{
    return state_->finish();
}

// Takes sole ownership, so the state ends with this writer or with the one it is moved to.
SoxWriter::SoxWriter(std::unique_ptr<State> state)
    : state_(std::move(state))
{
}
SoxWriter::SoxWriter(SoxWriter&&) noexcept = default;
SoxWriter& SoxWriter::operator=(SoxWriter&&) noexcept = default;
SoxWriter::~SoxWriter() = default;

// No writer exists on failure: the error arrives in the Result instead, and write and finish can
// therefore count on a state until the writer is moved from.
Result<SoxWriter> SoxWriter::create(
    const std::filesystem::path& path, const SoxEncoding& encoding, int rate, int channels)
{
    return module()
        .and_then([&](MediaModule* entries) {
            return entries->createSox(path, encoding, rate, channels);
        })
        .transform([](auto state) { return SoxWriter(std::move(state)); });
}

// Works from file to file in one call, so there is no state to keep and only a Status comes back.
Status decodeWithSox(
    const std::filesystem::path& source, const std::filesystem::path& wav, int rate)
{
    return module().and_then(
        [&](MediaModule* entries) { return entries->decodeWithSox(source, wav, rate); });
}

Status SoxWriter::write(std::span<const int16_t> samples)
{
    return state_->write(samples);
}
Status SoxWriter::finish()
{
    return state_->finish();
}

AmrWriter::AmrWriter(std::unique_ptr<State> state)
    : state_(std::move(state))
{
}
AmrWriter::AmrWriter(AmrWriter&&) noexcept = default;
AmrWriter& AmrWriter::operator=(AmrWriter&&) noexcept = default;
AmrWriter::~AmrWriter() = default;

// The rate and channel count are passed on unconverted. AMR creation accepts 8000 Hz and one
// channel; 44100 Hz stereo ends in an error, so resample before this call.
Result<AmrWriter> AmrWriter::create(const std::filesystem::path& path, int rate, int channels)
{
    return module()
        .and_then([&](MediaModule* entries) { return entries->createAmr(path, rate, channels); })
        .transform([](auto state) { return AmrWriter(std::move(state)); });
}

// Blocks may have any length: AmrFileWriter holds back what does not fill a frame of 160 samples
// and puts it before the next block.
Status AmrWriter::write(std::span<const int16_t> samples)
{
    return state_->write(samples);
}
// Needed even after the last full block. In AmrFileWriter this encodes the samples held back,
// while its destructor only closes the file and drops them.
Status AmrWriter::finish()
{
    return state_->finish();
}

Result<WaveFormat> getMediaAudioFormat(const std::filesystem::path& path)
{
    return module().and_then(
        [&](MediaModule* entries) { return entries->getMediaAudioFormat(path); });
}

// A failure is an error in the Result and not a duration of 0, so test the Result before using the
// number.
Result<unsigned> getMediaDuration(const std::filesystem::path& path)
{
    return module().and_then([&](MediaModule* entries) { return entries->getMediaDuration(path); });
}

} // namespace zel::media
