#include "convert/AudioRoute.h"

#include "audio/wav/WavWriter.h"
#include "base/SafeFile.h"
#include "convert/VideoRoute.h"
#include "media/FilmWriter.h"
#include "media/Sound.h"

#include <array>
#include <functional>
#include <variant>

namespace zel::convert {

namespace {

using S = SoundSink;

// clang-format off
constexpr std::array soundTargets{
    SoundTarget{"media.adx", S::Ffmpeg, "adx", "adpcm_adx", 16, 0, 0, 0, false},
    SoundTarget{"media.amr", S::Amr, "amr", "", 16, 0, 8000, 1, false},
    SoundTarget{"media.avi", S::Ffmpeg, "avi", "pcm_s16le", 16, 0, 0, 0, true},
    SoundTarget{"media.asf", S::Ffmpeg, "asf", "wmav2", 16, 128000, 0, 0, false},
    SoundTarget{"media.mp2", S::Ffmpeg, "mp2", "mp2", 16, 192000, 0, 0, false},
    SoundTarget{"media.mp3", S::Ffmpeg, "mp3", "libmp3lame", 16, 128000, 0, 0, false},
    SoundTarget{"media.mpg", S::Ffmpeg, "mpeg", "mp2", 16, 192000, 0, 0, false},
    SoundTarget{"media.ogg", S::Ffmpeg, "ogg", "libvorbis", 16, 0, 0, 0, false},
    SoundTarget{"media.dalet-mp2", S::Ffmpeg, "mp2", "mp2", 16, 192000, 0, 0, false},
    SoundTarget{"media.tta", S::Ffmpeg, "tta", "tta", 16, 0, 0, 0, true},
    SoundTarget{"media.wma", S::Ffmpeg, "asf", "wmav2", 16, 128000, 0, 0, false},
    SoundTarget{"media.wv", S::Ffmpeg, "wv", "wavpack", 16, 0, 0, 0, true},
    SoundTarget{"sound.flac", S::Ffmpeg, "flac", "flac", 16, 0, 0, 0, true},
    SoundTarget{"sound.8svx", S::Sox, "8svx", "signed", 8, 0, 0, 0, false},
    SoundTarget{"sound.aiff", S::Sox, "aiff", "signed", 16, 0, 0, 0, true},
    SoundTarget{"sound.al", S::Sox, "al", "alaw", 8, 0, 0, 0, false},
    SoundTarget{"sound.au", S::Sox, "au", "signed", 16, 0, 0, 0, true},
    SoundTarget{"sound.cdr", S::Sox, "cdr", "", 0, 0, 44100, 2, false},
    SoundTarget{"sound.hcom", S::Sox, "hcom", "", 0, 0, 22050, 1, false},
    SoundTarget{"sound.maud", S::Sox, "maud", "signed", 16, 0, 0, 0, true},
    SoundTarget{"sound.raw", S::Sox, "raw", "signed", 16, 0, 0, 0, true},
    SoundTarget{"sound.sb", S::Sox, "sb", "signed", 8, 0, 0, 0, false},
    SoundTarget{"sound.sf", S::Sox, "sf", "signed", 16, 0, 0, 0, true},
    SoundTarget{"sound.smp", S::Sox, "smp", "", 0, 0, 0, 1, false},
    SoundTarget{"sound.snd", S::Sox, "ub", "unsigned", 8, 0, 0, 0, false},
    SoundTarget{"sound.sndr", S::Sox, "sndr", "", 0, 0, 0, 1, false},
    SoundTarget{"sound.sndt", S::Sox, "sndt", "", 0, 0, 0, 1, false},
    SoundTarget{"sound.sw", S::Sox, "sw", "signed", 16, 0, 0, 0, true},
    SoundTarget{"sound.txw", S::Sox, "txw", "", 0, 0, 33333, 1, false},
    SoundTarget{"sound.ub", S::Sox, "ub", "unsigned", 8, 0, 0, 0, false},
    SoundTarget{"sound.ul", S::Sox, "ul", "ulaw", 8, 0, 0, 0, false},
    SoundTarget{"sound.uw", S::Sox, "uw", "unsigned", 16, 0, 0, 0, true},
    SoundTarget{"sound.voc", S::Sox, "voc", "signed", 16, 0, 0, 0, true},
    SoundTarget{"sound.vox", S::Sox, "vox", "oki-adpcm", 4, 0, 8000, 1, false},
    SoundTarget{"sound.wav", S::Wav, "wav", "", 16, 0, 0, 0, true},
    SoundTarget{"sound.wve", S::Sox, "wve", "", 0, 0, 8000, 1, false},
};
// clang-format on

// The one writer a file goes through, whichever library encodes it.
class Sink
{
public:
    static Result<Sink> create(
        const SoundTarget& spec, const std::filesystem::path& path, int rate, int channels)
    {
        switch (spec.sink) {
        case S::Ffmpeg: {
            auto writer = media::SoundWriter::create(path,
                {std::string(spec.container), std::string(spec.codec), spec.bitRate}, rate,
                channels);
            if (!writer)
                return fail(writer.error());
            return Sink(std::move(*writer));
        }
        case S::Sox: {
            auto writer = media::SoxWriter::create(path,
                {std::string(spec.container), spec.bits, std::string(spec.codec)}, rate, channels);
            if (!writer)
                return fail(writer.error());
            return Sink(std::move(*writer));
        }
        case S::Amr: {
            auto writer = media::AmrWriter::create(path, rate, channels);
            if (!writer)
                return fail(writer.error());
            return Sink(std::move(*writer));
        }
        case S::Wav:
            break;
        }
        auto writer = audio::WavWriter::create(path, channels, rate);
        if (!writer)
            return fail(writer.error());
        return Sink(std::move(*writer));
    }

    Status write(std::span<const int16_t> samples)
    {
        return std::visit([&](auto& writer) { return writer.write(samples); }, writer_);
    }
    Status finish()
    {
        return std::visit([](auto& writer) { return writer.finish(); }, writer_);
    }

private:
    using Writer
        = std::variant<media::SoundWriter, media::SoxWriter, media::AmrWriter, audio::WavWriter>;
    explicit Sink(Writer writer)
        : writer_(std::move(writer))
    {
    }
    Writer writer_;
};

// Decodes `source` into `path`; a Stopped failure when the user stopped inside the file.
Status transcode(const SoundTarget& spec, const fs::path& source, const fs::path& path,
    Progress& progress, bool& stopped)
{
    auto probe = media::SoundReader::open(source);
    if (!probe)
        return fail(probe.error());
    int rate = spec.rate > 0 ? spec.rate : probe->sourceRate();
    if (spec.sink == S::Ffmpeg)
        rate = media::SoundWriter::nearestRate(std::string(spec.codec), rate);
    const int channels = spec.channels > 0 ? spec.channels : std::min(probe->sourceChannels(), 2);
    auto reader = rate == probe->rate() && channels == probe->channels()
        ? std::move(probe)
        : media::SoundReader::open(source, rate, channels);
    if (!reader)
        return fail(reader.error());
    auto sink = Sink::create(spec, path, rate, channels);
    if (!sink)
        return fail(sink.error());
    const double seconds = reader->seconds();
    int shown = -1;
    while (true) {
        if (progress.stopRequested()) {
            stopped = true;
            return fail("the conversion was stopped");
        }
        auto block = reader->next();
        if (!block)
            return fail(block.error());
        if (block->empty())
            break;
        if (auto written = sink->write(*block); !written)
            return written;
        if (seconds > 0) {
            const int percent = std::min(99, int(reader->position() * 100 / seconds));
            if (percent != shown)
                progress.percent(shown = percent);
        }
    }
    if (reader->position() <= 0)
        return fail("the file holds no sound");
    // A file that ends before the length its header states is cut off, not a shorter sound.
    if (reader->lengthIsStated() && reader->position() < seconds * 0.98 - 0.05)
        return fail("the file is cut off: it ends after " + std::to_string(int(reader->position()))
            + " of its " + std::to_string(int(seconds)) + " seconds");
    return sink->finish();
}

// The user's MP3 and WAV choices: the encoder's bit rate and mixing to mono; the WAV's rate.
std::optional<SoundTarget> withSettings(
    std::optional<SoundTarget> spec, const core::Settings& settings)
{
    if (!spec)
        return spec;
    if (spec->id == "media.mp3") {
        if (settings.lame.bitrate > 0)
            spec->bitRate = settings.lame.bitrate * 1000;
        if (settings.lame.downmix != 0)
            spec->channels = 1;
    }
    if (spec->id == "sound.wav" && settings.wav.samplesPerSec > 0)
        spec->rate = settings.wav.samplesPerSec;
    return spec;
}

std::string unavailableReason(const core::TargetRow& target)
{
    return target.writer.kind == core::WriterKind::Unavailable
        ? std::string(target.writer.name)
        : "nothing here writes " + std::string(target.text);
}

} // namespace

FileOutcome convertOne(const ConversionRequest& request, const core::TargetRow& row,
    const fs::path& source, bool putsInPlace, const Producer& produce, Questions& questions,
    Progress& progress)
{
    if (!isRegularFile(source))
        return {source, FileState::Failed, {}, "the file does not exist or is not a file"};
    fs::path target = targetPathFor(source, row, request.folder);
    if (sameFile(source, target))
        return {source, FileState::Failed, {}, "the target would replace its own source"};
    if (request.askIfExists && fs::exists(target)) {
        std::string newName;
        switch (questions.targetExists(target, newName)) {
        case ExistsAnswer::Replace:
            break;
        case ExistsAnswer::Rename: {
            auto renamed = safeJoin(target.parent_path(), newName + target.extension().string());
            if (newName.empty() || !renamed)
                return {source, FileState::Failed, {}, "the new name is not usable"};
            target = *renamed;
            if (sameFile(source, target))
                return {source, FileState::Failed, {}, "the target would replace its own source"};
            break;
        }
        case ExistsAnswer::Skip:
            return {source, FileState::Skipped, {}, target.string() + " exists"};
        case ExistsAnswer::Stop:
            return {source, FileState::Stopped, {}, "the batch was stopped"};
        }
    }
    bool stopped = false;
    Status done;
    if (putsInPlace) {
        done = produce(target, stopped);
    } else {
        auto file = AtomicFile::create(target);
        if (!file)
            return {source, FileState::Failed, {}, file.message()};
        done = produce(file->temporaryPath(), stopped);
        if (done)
            done = file->commit();
    }
    if (!done)
        return {source, stopped ? FileState::Stopped : FileState::Failed, {},
            source.filename().string() + ": " + done.message()};
    if (request.keepDateTime) {
        std::error_code error;
        const auto time = fs::last_write_time(source, error);
        if (!error)
            fs::last_write_time(target, time, error);
    }
    progress.percent(100);
    return {source, FileState::Converted, {target}, {}};
}

std::optional<SoundTarget> soundTarget(std::string_view id)
{
    for (const SoundTarget& each : soundTargets)
        if (each.id == id)
            return each;
    return std::nullopt;
}

bool takesMedia(const ConversionRequest& request)
{
    return request.category == Category::Audio || request.category == Category::Video;
}

std::vector<FileOutcome> convertSounds(
    const ConversionRequest& request, Questions& questions, Progress& progress)
{
    std::vector<FileOutcome> outcomes;
    const core::TargetRow* row = core::targetRow(request.category, request.targetRow);
    if (!row) {
        for (const fs::path& source : request.files)
            outcomes.push_back({source, FileState::Failed, {},
                "there is no target row " + std::to_string(request.targetRow)});
        return outcomes;
    }
    const core::TargetRow& target = *row;
    const bool own = target.writer.kind == core::WriterKind::Own;
    const auto spec
        = own ? withSettings(soundTarget(target.writer.name), request.settings) : std::nullopt;
    const auto film = own ? filmTarget(target.writer.name, request.settings) : std::nullopt;
    bool stopped = false;
    const int count = int(request.files.size());
    for (int index = 0; index < count; ++index) {
        const fs::path& source = request.files[size_t(index)];
        const core::TargetRow* pictureRow = spec || film || request.category != Category::Video
            ? nullptr
            : pictureRowOfFilmRow(target);
        if (!spec && !film && !pictureRow) {
            outcomes.push_back({source, FileState::Failed, {}, unavailableReason(target)});
            continue;
        }
        if (stopped || progress.stopRequested()) {
            stopped = true;
            outcomes.push_back({source, FileState::Stopped, {}, "the batch was stopped"});
            continue;
        }
        progress.startFile(index, count, source);
        if (pictureRow) {
            FileOutcome outcome = filmToPictures(request, target, *pictureRow, source, progress);
            stopped = outcome.state == FileState::Stopped
                || (outcome.state == FileState::Failed
                    && !questions.goOnAfterFailure(source, outcome.reason));
            outcomes.push_back(std::move(outcome));
            continue;
        }
        // AVI films become MPEG through our own encoder; with the settings' choice, only their
        // sound becomes a WAV file named like the film.
        const bool ownMpeg = film && makesOwnMpeg(target, source);
        const bool soundOnly = ownMpeg && request.settings.mpegAvi.audio_only;
        core::TargetRow soundRow = target;
        soundRow.extension = ".wav";
        Producer produce = spec
            ? Producer([&](const fs::path& path, bool& stopped) {
                  return transcode(*spec, source, path, progress, stopped);
              })
            : Producer([&](const fs::path& path, bool& stopped) {
                  return media::convertFilm(source, path, *film, [&](int percent) {
                      progress.percent(percent);
                      stopped = progress.stopRequested();
                      return !stopped;
                  });
              });
        if (ownMpeg)
            produce = [&](const fs::path& path, bool& stopped) {
                return aviToMpeg(request, source, path, progress, stopped);
            };
        const bool putsInPlace = (spec && spec->sink == S::Wav) || soundOnly;
        FileOutcome outcome = convertOne(request, soundOnly ? soundRow : target, source,
            putsInPlace, produce, questions, progress);
        stopped = outcome.state == FileState::Stopped
            || (outcome.state == FileState::Failed
                && !questions.goOnAfterFailure(source, outcome.reason));
        outcomes.push_back(std::move(outcome));
    }
    if (request.deleteAfter)
        for (FileOutcome& outcome : outcomes)
            if (outcome.state == FileState::Converted && !outcome.written.empty()
                && !sameFile(outcome.source, outcome.written.front())) {
                std::error_code error;
                if (!fs::remove(outcome.source, error) && error)
                    outcome.reason
                        = "converted, but the source cannot be removed: " + error.message();
            }
    return outcomes;
}

} // namespace zel::convert
