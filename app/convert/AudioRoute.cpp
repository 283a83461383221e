/*
 * Converts batches of sound and film files. convertSounds chooses for the target row a sound
 * encoder, a film encoder or pictures; sounds and films go through convertOne, which settles the
 * target path and calls a Producer to fill it. For sounds that is produceSound: decoderOfFile
 * picks the decoder, readableSound makes a WAV in a WorkFolder where one is needed, and transcode
 * streams blocks from a SoundReader into a Sink. With an outside MP3 program, encodeWithProgram
 * feeds it a WAV made by transcode. A `stopped` flag travels beside the Status, so that a stopped
 * file is told apart from a failed one.
 */
#include "convert/AudioRoute.h"

#include "audio/fifa/Zfifa.h"
#include "audio/mpeg/Zaudio.h"
#include "audio/wav/WavWriter.h"
#include "base/ChildProcess.h"
#include "base/SafeFile.h"
#include "base/Search.h"
#include "convert/SoundLength.h"
#include "convert/VideoRoute.h"
#include "core/formats/ExtensionTable.h"
#include "media/FilmWriter.h"
#include "media/KnownExtensions.h"
#include "media/Sound.h"

#include <array>
#include <chrono>
#include <fstream>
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
    SoundTarget{"media.asf", S::Ffmpeg, "asf", "wmav2", 16, 128000, 44100, 2, false},
    SoundTarget{"media.mp2", S::Ffmpeg, "mp2", "mp2", 16, 192000, 0, 0, false},
    SoundTarget{"media.mp3", S::Ffmpeg, "mp3", "libmp3lame", 16, 128000, 0, 0, false},
    SoundTarget{"media.mpg", S::Ffmpeg, "mpeg", "mp2", 16, 192000, 0, 0, false},
    SoundTarget{"media.ogg", S::Ffmpeg, "ogg", "libvorbis", 16, 0, 0, 0, false},
    SoundTarget{"media.dalet-mp2", S::Ffmpeg, "mp2", "mp2", 16, 192000, 0, 0, false},
    SoundTarget{"media.tta", S::Ffmpeg, "tta", "tta", 16, 0, 0, 0, true},
    SoundTarget{"media.wma", S::Ffmpeg, "asf", "wmav2", 16, 128000, 44100, 2, false},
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
    SoundTarget{"flash.swf", S::Ffmpeg, "swf", "libmp3lame", 16, 128000, 44100, 0, false},
};
// clang-format on

// The one writer a file goes through, whichever library encodes it.
class Sink
{
public:
    // Opens the writer that the row's sink names. The rate and channels must already be settled by
    // the caller, as transcode does; they are passed on unchanged. Only the sox branch uses
    // spec.bits, and only the FFmpeg branch uses the bit rate, quality and info frame.
    static Result<Sink> create(
        const SoundTarget& spec, const std::filesystem::path& path, int rate, int channels)
    {
        switch (spec.sink) {
        case S::Ffmpeg: {
            media::SoundEncoding encoding{std::string(spec.container), std::string(spec.codec),
                spec.bitRate, {}, spec.quality, spec.infoFrame};
            // Windows Media files say who made them.
            if (spec.codec == "wmav2")
                encoding.tags = {{"版权", "由 Zelmorand 制作"}};
            auto writer = media::SoundWriter::create(path, encoding, rate, channels);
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
        // Leaves the switch for the WAV writer below, so that every path of the function returns a
        // Sink or a failure.
        case S::Wav:
            break;
        }
        // WavWriter takes the channels before the rate, the other way round from the other three
        // writers. Both are ints, so the compiler would not notice a swap.
        auto writer = audio::WavWriter::create(path, channels, rate);
        if (!writer)
            return fail(writer.error());
        return Sink(std::move(*writer));
    }

    // The four writers share no base class; std::visit calls the one held, so each type in Writer
    // needs a write() and a finish() of this shape.
    Status write(std::span<const int16_t> samples)
    {
        return std::visit([&](auto& writer) { return writer.write(samples); }, writer_);
    }
    // Called once after the last block. transcode returns its Status as the file's result, so an
    // error on closing the file counts as a failed conversion.
    Status finish()
    {
        return std::visit([](auto& writer) { return writer.finish(); }, writer_);
    }

private:
    using Writer
        = std::variant<media::SoundWriter, media::SoxWriter, media::AmrWriter, audio::WavWriter>;
    // Takes the variant, so that create can hand over any of the four writers and have it
    // converted on the way in.
    explicit Sink(Writer writer)
        : writer_(std::move(writer))
    {
    }
    Writer writer_;
};

// The part of a file's progress that one step of its conversion fills.
struct Share
{
    // The default ends at 99, because convertOne reports 100 only when the file is finished and in
    // place.
    int from = 0;
    int to = 99;

    // Maps 0..1 onto from..to: half of a step from 20 to 50 gives 20 + int(0.5 * 30) = 35. The
    // clamp keeps a position beyond the stated length from passing `to`.
    int of(double fraction) const
    {
        return from + int(std::clamp(fraction, 0.0, 1.0) * (to - from));
    }
};

// MPEG audio at half rates (16000, 22050 and 24000 Hz) stops at 160 kbit/s: a higher bit rate
// takes the nearest full rate instead.
int rateForBitRate(const SoundTarget& spec, int rate)
{
    // A 22050 Hz source for a 192000 bit/s "mp2" row is written at 32000 Hz. At 160000 bit/s or
    // less, at 32000 Hz or more, or with another codec, the rate stays as it is.
    if (spec.codec != "mp2" || spec.bitRate <= 160000 || rate >= 32000)
        return rate;
    return 32000;
}

// Decodes `source` into `path`; a Stopped failure when the user stopped inside the file.
Status transcode(const SoundTarget& spec, const fs::path& source, const fs::path& path,
    Progress& progress, bool& stopped, Share share = {})
{
    // Opened first without wishes, to learn the source's own rate and channels, on which the
    // target's values depend.
    auto probe = media::SoundReader::open(source);
    if (!probe)
        return fail(probe.error());
    // A 0 in the row means "as the source". The order matters: first the row or the source gives a
    // rate, then FFmpeg's codec moves it to one it supports, and last the bit rate may raise it.
    int rate = spec.rate > 0 ? spec.rate : probe->sourceRate();
    if (spec.sink == S::Ffmpeg)
        rate = media::SoundWriter::nearestRate(std::string(spec.codec), rate);
    rate = rateForBitRate(spec, rate);
    // Where the row leaves the channels open, a source with more than two is mixed down to stereo;
    // mono stays mono.
    const int channels = spec.channels > 0 ? spec.channels : std::min(probe->sourceChannels(), 2);
    // The probe is used for the reading itself when it already delivers the wanted rate and
    // channels; otherwise the source is opened again with a conversion to them.
    auto reader = rate == probe->rate() && channels == probe->channels()
        ? std::move(probe)
        : media::SoundReader::open(source, rate, channels);
    if (!reader)
        return fail(reader.error());
    auto sink = Sink::create(spec, path, rate, channels);
    if (!sink)
        return fail(sink.error());
    const double seconds = reader->seconds();
    // The last percentage sent, so that progress is told only when the whole number changes and
    // not for each block. -1 lets the first one through, even 0.
    int shown = -1;
    while (true) {
        // Asked before each block, so a stop takes effect within one block. The flag is set along
        // with the failure, since the Status alone does not tell a stop from an error.
        if (progress.stopRequested()) {
            stopped = true;
            return fail("the conversion was stopped");
        }
        auto block = reader->next();
        if (!block)
            return fail(block.error());
        // An empty block marks the end of the sound, not an error.
        if (block->empty())
            break;
        if (auto written = sink->write(*block); !written)
            return written;
        if (seconds > 0) {
            const int percent = share.of(reader->position() / seconds);
            if (percent != shown)
                progress.percent(shown = percent);
        }
    }
    // The length can be judged only now that the whole sound has been read. A stated 100 seconds
    // must reach 100 * 0.98 - 0.05 = 97.95, and a stated second 0.93; a file that ends earlier
    // fails. Lengths that the reader does not report as stated are not tested. Both checks come
    // before finish(), so such a file is never completed.
    if (reader->position() <= 0)
        return fail("the file holds no sound");
    // A file that ends before the length its header states is cut off, not a shorter sound.
    if (const double stated = reader->seconds();
        reader->lengthIsStated() && reader->position() < stated * 0.98 - 0.05)
        return fail("the file is cut off: it ends after " + std::to_string(int(reader->position()))
            + " of its " + std::to_string(int(stated)) + " seconds");
    return sink->finish();
}

// The user's MP3 and WAV choices: the built-in encoder's bit rate, rate, channels, care (LAME's
// "-h" is its quality 2) and the frame that announces the length; the WAV's rate and channels.
std::optional<SoundTarget> withSettings(
    std::optional<SoundTarget> spec, const core::Settings& settings)
{
    // Rows other than MP3 and WAV, and an empty optional, pass through unchanged.
    if (!spec)
        return spec;
    if (spec->id == "media.mp3") {
        // bitsPerSample is used here as kbit/s: 192 becomes a bit rate of 192000. As with the rate
        // below, 0 keeps the table's value.
        if (settings.mp3.bitsPerSample > 0)
            spec->bitRate = settings.mp3.bitsPerSample * 1000;
        if (settings.mp3.samplesPerSec > 0)
            spec->rate = settings.mp3.samplesPerSec;
        if (settings.mp3.mono != 0)
            spec->channels = 1;
        if (settings.mp3.high_quality != 0)
            spec->quality = 2;
        // The setting is negative: the info frame is written unless disable_vbr is set.
        spec->infoFrame = settings.mp3.disable_vbr == 0;
    }
    if (spec->id == "sound.wav") {
        if (settings.wav.samplesPerSec > 0)
            spec->rate = settings.wav.samplesPerSec;
        // Stereo keeps the source's channels; mono mixes them into one.
        if (settings.wav.stereo == 0)
            spec->channels = 1;
    }
    return spec;
}

// ---- sources that an outside program or a plug-in decodes first ----

const core::ExtensionRow* extensionRowOf(const fs::path& source)
{
    return core::findExtension(source.extension().string());
}

std::string pluginMissing(const std::string& program)
{
    return "Zelmorand 转换该文件类型需要安装插件。 (" + program + " is not installed)";
}

// The small General MIDI sound font that the packages install; without it timidity's own
// configuration is used.
constexpr std::string_view midiSoundFont = "/etc/timidity/timgm6mb.cfg";

// Renders a MIDI or karaoke file into the WAV file `wav` with timidity.
Status renderMidi(const fs::path& source, const fs::path& wav, Progress& progress, bool& stopped)
{
    // Looked for first, so that a program that is not installed gives the plug-in message and not
    // a failed start.
    if (findProgram("timidity").empty())
        return fail(pluginMissing("timidity"));
    ChildRequest request;
    request.program = "timidity";
    if (fs::exists(fs::path(midiSoundFont)))
        request.arguments = {"-c", std::string(midiSoundFont)};
    // The paths are made absolute so that a file name beginning with "-" is not read as a switch.
    // -OwS and -o make timidity write a WAV file instead of playing.
    request.arguments.insert(request.arguments.end(),
        {"-id", "-p", "256a", "-U", "-A80", "-EFchorus=2", "-EFreverb=1,60", "-EFdelay=r",
            "-s48000", "-OwS", "-o", fs::absolute(wav).string(), fs::absolute(source).string()});
    request.timeLimit = std::chrono::hours(1);
    request.stopRequested = [&] { return progress.stopRequested(); };
    auto ran = runChild(request);
    if (!ran)
        return fail(ran.error());
    // Handed out before the result is tested, so that the caller knows of a stop when this returns
    // a failure.
    stopped = ran->stopped;
    // A clean exit is not enough: a plain WAV header alone takes 44 bytes, so a file of that size
    // holds no sound. isRegularFile stands before file_size, which would throw for a missing file.
    // At most 200 characters of the program's errors go into the message.
    if (!ran->succeeded() || !isRegularFile(wav) || fs::file_size(wav) <= 44)
        return fail("timidity cannot render the file"
            + (ran->errors.empty() ? std::string() : ": " + ran->errors.substr(0, 200)));
    return ok();
}

// A dictation file holds a WAV file after a header of its own: its sound is read from the
// "RIFF" on (looked for in the first 512 bytes), or from the start when there is none.
Result<fs::path> dictationSound(const fs::path& source, const fs::path& wav)
{
    auto head = readFileHead(source, 512);
    if (!head)
        return fail(head.error());
    // No "RIFF" and "RIFF" at the very start both give 0, and the source is then read as it is,
    // without a copy. Found at byte 128, for example, it makes the copy begin there.
    const size_t start = findBytes(asBytes(*head), "RIFF", 512).value_or(0);
    if (start == 0)
        return source;
    std::ifstream in(source, std::ios::binary);
    in.seekg(std::streamoff(start));
    std::ofstream out(wav, std::ios::binary);
    out << in.rdbuf();
    // Closed before the test, so that an error in writing out the last buffered bytes shows in
    // `out`. A source that could not be opened or positioned shows in `in`.
    out.close();
    if (!in || !out)
        return fail(source.filename().string() + ": its sound cannot be copied out");
    return wav;
}

bool isDictation(const fs::path& source)
{
    return lowerExtension(source) == ".dct";
}

bool isMpegAudioName(const fs::path& source)
{
    const std::string extension = lowerExtension(source);
    return extension == ".mp1" || extension == ".mp2" || extension == ".mp3" || extension == ".mpa"
        || extension == ".mpga";
}

} // namespace

// Chooses by the name's extension alone, without opening the file, so the answer may still be a
// "ThenSox" pair; decoderOfFile settles that with the file itself. The order of the tests counts:
// dictation files and the names given to libsox are taken out first, then the routes of the
// extension table, and MPEG audio names before the general FFmpeg answer.
SoundDecoder soundDecoderOf(const fs::path& source)
{
    if (isDictation(source))
        return SoundDecoder::Dictation;
    const media::MediaReader reader = media::mediaReaderFor(lowerExtension(source));
    if (reader == media::MediaReader::Sox)
        return SoundDecoder::Sox;
    const core::ExtensionRow* row = extensionRowOf(source);
    // The row is null for an extension that the table does not know, hence the test before each
    // use.
    if (row && row->route == core::Route::GameAudio)
        return SoundDecoder::GameAudio;
    // Trackers are FFmpeg's; MIDI and karaoke files are rendered.
    if (row && row->route == core::Route::Midi && lowerExtension(source) != ".mod")
        return SoundDecoder::Midi;
    // FFmpeg's layer III decoder gets the intensity stereo of the low rates wrong.
    if (isMpegAudioName(source))
        return reader == media::MediaReader::FfmpegThenSox ? SoundDecoder::MpegAudioThenSox
                                                           : SoundDecoder::MpegAudio;
    return reader == media::MediaReader::FfmpegThenSox ? SoundDecoder::FfmpegThenSox
                                                       : SoundDecoder::Ffmpeg;
}

// The texts are literals, so the returned view stays valid. The switch has no default, which lets
// the compiler warn when a new decoder has no name here.
std::string_view soundDecoderName(SoundDecoder decoder)
{
    switch (decoder) {
    case SoundDecoder::Dictation:
        return "its WAV part";
    case SoundDecoder::Sox:
        return "libsox";
    case SoundDecoder::GameAudio:
        return "game-audio plug-ins";
    case SoundDecoder::Midi:
        return "timidity";
    case SoundDecoder::MpegAudio:
        return "our MPEG audio decoder, else FFmpeg";
    case SoundDecoder::MpegAudioThenSox:
        return "our MPEG audio decoder, else FFmpeg, else libsox";
    case SoundDecoder::Ffmpeg:
        return "FFmpeg";
    case SoundDecoder::FfmpegThenSox:
        return "FFmpeg, else libsox";
    }
    return {};
}

namespace {

// The rate of a headerless sound that states none: Dialogic ADPCM and its kin are telephone
// sound.
int rateHint(const fs::path& source)
{
    // Matches by prefix, so any longer extension that begins with .vox or .act gets 8000 Hz too.
    const std::string extension = lowerExtension(source);
    return extension.starts_with(".vox") || extension.starts_with(".act") ? 8000 : 44100;
}

// Decodes `source` with the sound library into the WAV file `wav`.
Status decodeWithSox(const fs::path& source, const fs::path& wav)
{
    if (auto decoded = media::decodeWithSox(source, wav, rateHint(source)); !decoded)
        return fail(decoded.error());
    return ok();
}

// Who decodes this file: FFmpeg's reader of a name may be another format's (Ensoniq PARIS sounds
// and a game's films are both ".paf"), and the sound library then reads what FFmpeg cannot open.
SoundDecoder decoderOfFile(const fs::path& source)
{
    // Turns the answer by name into one for this file; the two "ThenSox" values never leave this
    // function. A file named .mp3 that does not begin as MPEG audio goes to FFmpeg. If its name
    // allowed libsox as well, FFmpeg is tried by opening the file, and libsox gets it when that
    // fails.
    SoundDecoder decoder = soundDecoderOf(source);
    const bool mpegAudio
        = decoder == SoundDecoder::MpegAudio || decoder == SoundDecoder::MpegAudioThenSox;
    if (mpegAudio && mpeg::beginsAsMpegAudio(source))
        return SoundDecoder::MpegAudio;
    if (mpegAudio)
        decoder = decoder == SoundDecoder::MpegAudio ? SoundDecoder::Ffmpeg
                                                     : SoundDecoder::FfmpegThenSox;
    if (decoder != SoundDecoder::FfmpegThenSox)
        return decoder;
    return media::SoundReader::open(source) ? SoundDecoder::Ffmpeg : SoundDecoder::Sox;
}

// The file whose sound is read: the source, or a WAV file in `work` made of it by a game-audio
// plug-in, the MIDI renderer or the sound library, or cut out of a dictation file.
Result<fs::path> readableSound(
    const fs::path& source, const WorkFolder& work, Progress& progress, bool& stopped, Share share)
{
    // The WAV lies in the caller's work folder, so `work` must live until the returned path has
    // been read.
    const fs::path wav = work.file("decoded.wav");
    Status decoded;
    switch (decoderOfFile(source)) {
    case SoundDecoder::Dictation:
        return dictationSound(source, wav);
    case SoundDecoder::Sox:
        decoded = decodeWithSox(source, wav);
        break;
    case SoundDecoder::GameAudio:
        // This callback returns true to go on, while the one for MPEG audio below returns true to
        // stop. Only this decoder reports a percentage, scaled into the caller's share.
        decoded = audio::gameAudioToWAV(
            source, wav,
            [&](int percent) {
                progress.percent(share.of(percent / 100.0));
                stopped = progress.stopRequested();
                return !stopped;
            },
            {}, [&](const std::string& line) { progress.status(line); });
        break;
    case SoundDecoder::Midi:
        decoded = renderMidi(source, wav, progress, stopped);
        break;
    case SoundDecoder::MpegAudio:
    case SoundDecoder::MpegAudioThenSox:
        decoded = mpeg::decodeWholeMpegToWav(source, wav, [&] {
            stopped = progress.stopRequested();
            return stopped;
        });
        break;
    // FFmpeg's reader opens the source directly, so no WAV is made, and the returned path is the
    // source itself.
    case SoundDecoder::Ffmpeg:
    case SoundDecoder::FfmpegThenSox:
        return source;
    }
    if (!decoded)
        return fail(decoded.error());
    return wav;
}

// ---- the MP3 programs ----

// The MP3 program the settings choose: LAME when asked for, BladeEnc only when the user named
// one; empty for the built-in encoder.
std::optional<ChildRequest> mp3Program(const core::Settings& settings)
{
    // Fills in the program only; encodeWithProgram adds the arguments, the time limit and the stop
    // test. LAME wins when both programs are switched on, and without a path it is searched for by
    // the name "lame".
    ChildRequest request;
    if (settings.main.plug_use_lame != 0) {
        request.program = settings.lame.path.empty() ? "lame" : settings.lame.path;
        return request;
    }
    if (settings.main.plug_use_blade != 0 && !settings.blade.path.empty()) {
        request.program = settings.blade.path;
        return request;
    }
    return std::nullopt;
}

// Decodes the source into a WAV file of the work folder and has the MP3 program encode it.
Status encodeWithProgram(ChildRequest request, const core::Settings& settings,
    const fs::path& source, const fs::path& path, Progress& progress, bool& stopped)
{
    // The same setting that mp3Program tests first, so the arguments and messages match the
    // program chosen there.
    const bool lame = settings.main.plug_use_lame != 0;
    if (findProgram(request.program).empty())
        return fail(pluginMissing(lame ? "LAME" : "BladeEnc"));
    auto work = WorkFolder::create({}, "zelsound");
    if (!work)
        return fail(work.error());
    // Decoding fills 0 to 20 percent and the WAV for the encoder 20 to 50. The encoder itself
    // reports nothing, so the progress rests until convertOne sends 100.
    auto sound = readableSound(source, *work, progress, stopped, {0, 20});
    if (!sound)
        return fail(sound.error());
    // A name other than readableSound's "decoded.wav", because transcode may be reading that one
    // while it writes this one.
    const fs::path wav = work->file("encode.wav");
    // The lookup cannot come back empty, since "sound.wav" is in the table. The row is used
    // without the user's WAV settings, so these do not change what the MP3 program receives.
    const SoundTarget pcm = *soundTarget("sound.wav");
    if (auto decoded = transcode(pcm, *sound, wav, progress, stopped, {20, 50}); !decoded)
        return decoded;
    // Absolute paths, so that no name is taken for a switch.
    const fs::path mp3 = fs::absolute(path);
    request.arguments
        = lame ? lameArguments(settings.lame, wav, mp3) : bladeArguments(settings.blade, wav, mp3);
    request.timeLimit = std::chrono::hours(1);
    request.stopRequested = [&] { return progress.stopRequested(); };
    auto ran = runChild(request);
    if (!ran)
        return fail(ran.error());
    stopped = ran->stopped;
    // Tested before the exit state, since a program ended by a stop has not succeeded either and
    // would be reported as an encoding error.
    if (stopped)
        return fail("the conversion was stopped");
    if (!ran->succeeded() || fs::file_size(path) == 0)
        return fail(std::string(lame ? "LAME" : "BladeEnc") + " cannot encode the file"
            + (ran->errors.empty() ? std::string() : ": " + ran->errors.substr(0, 200)));
    return ok();
}

// One file of a sound row: the source decoded (through a plug-in or a program where it needs
// one) and encoded into `path`.
Status produceSound(const SoundTarget& spec, const core::Settings& settings, const fs::path& source,
    const fs::path& path, Progress& progress, bool& stopped)
{
    // Checked before a decoder or an encoder starts, so a source that fails here costs no work.
    if (auto whole = soundIsWhole(source); !whole)
        return whole;
    // Only the MP3 row can go to an outside program; with none chosen it goes on to the built-in
    // encoder below.
    if (spec.id == "media.mp3")
        if (auto program = mp3Program(settings))
            return encodeWithProgram(*program, settings, source, path, progress, stopped);
    // What FFmpeg reads needs no work folder and gets the whole range up to 99 percent. Other
    // sources are first decoded into a WAV (0 to 40) and then encoded from it (40 to 99).
    if (decoderOfFile(source) == SoundDecoder::Ffmpeg) {
        const Status done = transcode(spec, source, path, progress, stopped);
        // The built-in MP3 encoder names a source it cannot read.
        if (!done && !stopped && spec.id == "media.mp3" && !media::getMediaAudioFormat(source))
            return fail("文件 " + source.string() + " 无法被 Zelmorand 所读取.\n未知格式。");
        return done;
    }
    auto work = WorkFolder::create({}, "zelsound");
    if (!work)
        return fail(work.error());
    auto sound = readableSound(source, *work, progress, stopped, {0, 40});
    if (!sound)
        return fail(sound.error());
    return transcode(spec, *sound, path, progress, stopped, {40, 99});
}

std::string unavailableReason(const core::TargetRow& target)
{
    // For an Unavailable row the writer's name field holds the reason itself, not the name of a
    // writer.
    return target.writer.kind == core::WriterKind::Unavailable
        ? std::string(target.writer.name)
        : "nothing here writes " + std::string(target.text);
}

} // namespace

// Takes one file from its source to a finished target. With putsInPlace the Producer gets the
// target path itself; otherwise it gets the temporary path of an AtomicFile. Every way out returns
// a FileOutcome, and the target is entered in `written` only after success.
FileOutcome convertOne(const ConversionRequest& request, const core::TargetRow& row,
    const fs::path& source, bool putsInPlace, const Producer& produce, Questions& questions,
    Progress& progress, WrittenFiles& written)
{
    if (!isRegularFile(source))
        return {source, FileState::Failed, {}, "the file does not exist or is not a file"};
    auto folder = targetFolderFor(source, request);
    if (!folder)
        return {source, FileState::Failed, {}, folder.message()};
    fs::path target = targetPathFor(source, row, *folder);
    if (sameFile(source, target))
        return {source, FileState::Failed, {}, "the target would replace its own source"};
    // A value here means that the file's fate is already decided, and nothing is produced.
    if (auto ended = settleTarget(target, source, request, questions, written))
        return std::move(*ended);
    // Asked again, because the target may no longer be the path tested above. Without it a newly
    // settled name could be the source, which would then be overwritten.
    if (sameFile(source, target))
        return {source, FileState::Failed, {}, "the target would replace its own source"};
    bool stopped = false;
    Status done;
    if (putsInPlace) {
        done = produce(target, stopped);
    } else {
        auto file = AtomicFile::create(target);
        if (!file)
            return {source, FileState::Failed, {}, file.message()};
        done = produce(file->temporaryPath(), stopped);
        // Commits only what was produced whole. After a failure the function returns without a
        // commit, so the unfinished file does not take the target's place.
        if (done)
            done = file->commit();
    }
    // `stopped` counts only when the Producer also failed; a file completed despite a late stop is
    // still Converted.
    if (!done)
        return {source, stopped ? FileState::Stopped : FileState::Failed, {},
            source.filename().string() + ": " + done.message()};
    written.add(target);
    if (request.keepDateTime)
        (void)copyFileTimes(source, target); // a time not copied costs no data
    progress.percent(100);
    return {source, FileState::Converted, {target}, {}};
}

// Builds LAME's command line. algorithm, joint and preset are positions in the lists below, not
// LAME's own values: algorithm 3 gives "-q 5" and joint 1 gives "-m j". A position outside its
// list leaves the switch out.
std::vector<std::string> lameArguments(
    const core::LameOptions& options, const fs::path& wav, const fs::path& mp3)
{
    constexpr std::array quality{"0", "1", "2", "5", "7", "9"};
    constexpr std::array modes{"s", "j", "f", "d", "m"};
    constexpr std::array presets{"phone", "voice", "fm", "tape", "hifi", "cd", "studio"};
    const auto row = [](int value, const auto& list) {
        return value >= 0 && value < int(list.size()) ? list[size_t(value)] : nullptr;
    };
    std::vector<std::string> arguments;
    // A value of 0 means "not set" and leaves the switch to LAME's default; bitrate 192 gives "-b
    // 192".
    const auto number = [&](const char* name, int value) {
        if (value != 0)
            arguments.insert(arguments.end(), {name, std::to_string(value)});
    };
    const auto flag = [&](const char* name, int value) {
        if (value != 0)
            arguments.push_back(name);
    };
    if (const char* digit = row(options.algorithm, quality))
        arguments.insert(arguments.end(), {"-q", digit});
    // The one switch given whatever its value, 0 included.
    arguments.insert(arguments.end(), {"-B", std::to_string(options.max_vbr)});
    if (const char* mode = row(options.joint, modes))
        arguments.insert(arguments.end(), {"-m", mode});
    number("--abr", options.average_bit_encoding);
    number("-b", options.bitrate);
    flag("-c", options.copyright);
    flag("--noath", options.disable_ath);
    flag("--nores", options.disable_reservoir);
    flag("--noshort", options.disable_short_blocks);
    flag("--notemp", options.disable_temporal);
    flag("-a", options.downmix);
    flag("-p", options.error_protection);
    flag("-f", options.fast_mode);
    flag("-k", options.full_bandwidth);
    flag("-h", options.high_quality);
    number("--athlower", options.lower_ath);
    number("--lowpass", options.lowpass);
    flag("-o", options.non_original);
    flag("--allshort", options.short_blocks);
    if (const char* preset = row(options.preset, presets))
        arguments.insert(arguments.end(), {"--preset", preset});
    // The two file names come last, input before output.
    arguments.insert(arguments.end(), {wav.string(), mp3.string()});
    return arguments;
}

std::vector<std::string> bladeArguments(
    const core::BladeOptions& options, const fs::path& wav, const fs::path& mp3)
{
    // bitrate is a position in this list, not a number of kbit/s: 0 gives "-br 32", 8 gives "-br
    // 128" and 13, the last, "-br 320". Any other value leaves the switch out.
    constexpr std::array rates{32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    std::vector<std::string> arguments;
    if (options.bitrate >= 0 && options.bitrate < int(rates.size()))
        arguments.insert(arguments.end(), {"-br", std::to_string(rates[size_t(options.bitrate)])});
    if (options.crc != 0)
        arguments.push_back("-crc");
    if (options.downmix != 0)
        arguments.push_back("-mono");
    arguments.insert(arguments.end(), {wav.string(), mp3.string()});
    return arguments;
}

// Returns a copy of the table's row, so that withSettings can change it for one request. An
// unknown id gives an empty optional; ids are compared exactly.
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

// Returns one outcome for each file of the request, in its order. The target row is the same for
// the whole batch, so its encoder is worked out once before the loop; what depends on the source
// is decided inside it.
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
    // Rows whose writer is not of the Own kind get neither film nor spec; in the video list they
    // may still be written as pictures.
    const bool own = target.writer.kind == core::WriterKind::Own;
    // A row of the video list writes a film; the Flash row of the audio list a sound alone.
    const auto film = own && request.category == Category::Video
        ? filmTarget(target.writer.name, request.settings)
        : std::nullopt;
    const auto spec = own && !film ? withSettings(soundTarget(target.writer.name), request.settings)
                                   : std::nullopt;
    // The MPEG encoder's settings may ask for the sound alone, as a WAV file named like the film.
    const bool soundOnly
        = film && target.writer.name == "video.mpg" && request.settings.mpegAvi.audio_only != 0;
    // Prepared even when it is not needed. With soundOnly it replaces the film's encoder, and
    // soundRow gives the target the .wav extension in place of the film's.
    const auto wav = withSettings(soundTarget("sound.wav"), request.settings);
    core::TargetRow soundRow = target;
    soundRow.extension = ".wav";
    bool stopped = false;
    WrittenFiles written;
    const int count = int(request.files.size());
    for (int index = 0; index < count; ++index) {
        const fs::path& source = request.files[size_t(index)];
        // Pictures are considered only for a video row with neither a sound nor a film encoder.
        // When that fails too, the file gets the reason from unavailableReason.
        const core::TargetRow* pictureRow = spec || film || request.category != Category::Video
            ? nullptr
            : pictureRowOfFilmRow(target);
        if (!spec && !film && !pictureRow) {
            outcomes.push_back({source, FileState::Failed, {}, unavailableReason(target)});
            continue;
        }
        // After a stop the loop runs on, so that each remaining file is still reported, as
        // Stopped.
        if (stopped || progress.stopRequested()) {
            stopped = true;
            outcomes.push_back({source, FileState::Stopped, {}, "the batch was stopped"});
            continue;
        }
        progress.startFile(index, count, source);
        if (pictureRow) {
            // Pictures do not pass through convertOne; filmToPictures gets `written` directly.
            FileOutcome outcome
                = filmToPictures(request, target, *pictureRow, source, progress, written);
            stopped = endsBatch(outcome, questions);
            outcomes.push_back(std::move(outcome));
            continue;
        }
        // AVI films become MPEG (or their sound a WAV file) through our own encoder.
        const bool ownMpeg = film && makesOwnMpeg(target, source);
        // The Producer's own `stopped` parameter hides the batch's variable of that name, so a
        // lambda reports to convertOne and not to the loop. The lambdas hold `source` and the
        // encoders by reference, which is enough because they run within this pass.
        Producer produce = spec
            ? Producer([&](const fs::path& path, bool& stopped) {
                  return produceSound(*spec, request.settings, source, path, progress, stopped);
              })
            : Producer([&](const fs::path& path, bool& stopped) {
                  // Animated pictures are tested first, since they take a path of their own and
                  // not the film reader.
                  if (isAnimatedPicture(source))
                      return animationToFilm(source, path, *film);
                  return media::convertFilm(source, path, *film, [&](int percent) {
                      progress.percent(percent);
                      stopped = progress.stopRequested();
                      return !stopped;
                  });
              });
        // Our own MPEG encoder comes before the sound-only choice: aviToMpeg gets the whole
        // request and also serves AVI sources of which only the sound is wanted.
        if (ownMpeg)
            produce = [&](const fs::path& path, bool& stopped) {
                return aviToMpeg(request, source, path, questions, progress, stopped);
            };
        else if (soundOnly)
            produce = [&](const fs::path& path, bool& stopped) {
                return produceSound(*wav, request.settings, source, path, progress, stopped);
            };
        // WAV results are written to the target path that convertOne settled, without its
        // AtomicFile.
        const bool putsInPlace = (spec && spec->sink == S::Wav) || soundOnly;
        FileOutcome outcome = guardedConversion(source, [&] {
            return convertOne(request, soundOnly ? soundRow : target, source, putsInPlace, produce,
                questions, progress, written);
        });
        stopped = endsBatch(outcome, questions);
        outcomes.push_back(std::move(outcome));
    }
    // Sources are removed only after the loop, when every outcome is known and `written` lists all
    // targets of the batch.
    if (request.deleteAfter)
        removeConvertedSources(outcomes, written);
    return outcomes;
}

} // namespace zel::convert
