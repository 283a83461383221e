#include "audio/mpeg/Zaudio.h"

#include "audio/wav/WavWriter.h"
#include "base/SafeFile.h"

#include <ao/ao.h>

#include <cstdlib>
#include <mutex>

namespace zel::mpeg {

namespace {

// Bytes between two frames mean a damaged stream, or frames found in what is no sound at all.
Status framesFollowOneAnother(const FrameScanner& scanner)
{
    if (scanner.bytesBetweenFrames() == 0)
        return ok();
    return fail("the frames of the stream do not follow one another ("
        + std::to_string(scanner.bytesBetweenFrames()) + " bytes between them)");
}

struct Options
{
    std::string input;
    std::string output;
    ChannelChoice choice = ChannelChoice::Both;
    float scale = 32768.0f;
};

Result<Options> parseOptions(const std::vector<std::string>& arguments)
{
    Options options;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& word = arguments[index];
        if (word.size() < 2 || word[0] != '-') {
            if (options.input.empty())
                options.input = word;
            continue;
        }
        auto value = [&]() -> std::string {
            return index + 1 < arguments.size() ? arguments[++index] : std::string();
        };
        switch (word[1]) {
        case 'b':
        case 'c':
        case 's':
            value();
            break;
        case 'd':
            options.choice = ChannelChoice::Downmix;
            break;
        case 'l':
            options.choice = ChannelChoice::Left;
            break;
        case 'r':
            options.choice = ChannelChoice::Right;
            break;
        case 'f':
            options.scale = std::strtof(value().c_str(), nullptr);
            break;
        case 'p':
            options.output = value();
            break;
        default:
            return fail("unknown option " + word);
        }
    }
    if (options.input.empty())
        return fail("no MPEG audio file given");
    return options;
}

} // namespace

Result<DecodedSound> decodeMpegAudio(Bytes file, ChannelChoice choice, float scale)
{
    FrameScanner scanner(file);
    auto frame = scanner.next();
    if (!frame)
        return fail("ERREUR: en-tête non trouvé...");
    MpegAudioDecoder decoder(choice, scale);
    DecodedSound sound;
    sound.channels = decoder.outputChannels(frame->header);
    sound.samplingRate = frame->header.samplingRate();
    for (; frame; frame = scanner.next())
        decoder.decode(*frame, sound.pcm);
    if (auto whole = framesFollowOneAnother(scanner); !whole)
        return fail(whole.error());
    sound.frames = scanner.framesFound();
    return sound;
}

Status decodeMpegToWav(const std::filesystem::path& input, const std::filesystem::path& target,
    ChannelChoice choice, float scale, const std::function<bool()>& stopRequested)
{
    auto file = readFile(input, uint64_t(2) << 30);
    if (!file)
        return fail(file.error());
    FrameScanner scanner(asBytes(*file));
    auto frame = scanner.next();
    if (!frame)
        return fail(input.filename().string() + ": ERREUR: en-tête non trouvé...");
    MpegAudioDecoder decoder(choice, scale);
    auto writer = audio::WavWriter::create(
        target, decoder.outputChannels(frame->header), frame->header.samplingRate());
    if (!writer)
        return fail("Ouverture du fichier wav impossible... " + writer.message());
    std::vector<int16_t> pcm;
    for (; frame; frame = scanner.next()) {
        if (stopRequested && stopRequested())
            return fail("stopped");
        pcm.clear();
        decoder.decode(*frame, pcm);
        if (auto written = writer->write(pcm); !written)
            return written;
    }
    if (auto whole = framesFollowOneAnother(scanner); !whole)
        return fail(input.filename().string() + ": " + whole.message());
    return writer->finish();
}

Status playMpegAudio(const std::filesystem::path& input, ChannelChoice choice, float scale,
    const std::function<bool()>& stopRequested)
{
    auto file = readFile(input, uint64_t(2) << 30);
    if (!file)
        return fail(file.error());
    FrameScanner scanner(asBytes(*file));
    auto frame = scanner.next();
    if (!frame)
        return fail(input.filename().string() + ": ERREUR: en-tête non trouvé...");
    static std::once_flag started;
    std::call_once(started, [] { ao_initialize(); });
    MpegAudioDecoder decoder(choice, scale);
    ao_sample_format format{};
    format.bits = 16;
    format.channels = decoder.outputChannels(frame->header);
    format.rate = frame->header.samplingRate();
    format.byte_format = AO_FMT_LITTLE;
    ao_device* device = ao_open_live(ao_default_driver_id(), &format, nullptr);
    if (!device)
        return fail("no sound device can play the sound");
    std::vector<int16_t> pcm;
    bool played = true;
    for (; frame && played; frame = scanner.next()) {
        if (stopRequested && stopRequested())
            break;
        pcm.clear();
        decoder.decode(*frame, pcm);
        played
            = ao_play(device, reinterpret_cast<char*>(pcm.data()), uint32_t(pcm.size() * 2)) != 0;
    }
    ao_close(device);
    return played ? ok() : fail("the sound device stopped playing");
}

Status toWAV(const std::vector<std::string>& arguments)
{
    auto options = parseOptions(arguments);
    if (!options)
        return fail(options.error());
    if (options->output.empty())
        return playMpegAudio(options->input, options->choice, options->scale);
    return decodeMpegToWav(options->input, options->output, options->choice, options->scale);
}

} // namespace zel::mpeg
