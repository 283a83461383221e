#include "audio/mpeg/Zaudio.h"

#include "audio/wav/WavWriter.h"
#include "base/ByteReader.h"
#include "base/SafeFile.h"

#include <ao/ao.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>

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

// The output channels of a stream whose channel mode may change from frame to frame: two when any
// frame has two and both are asked for.
int outputChannelsOf(Bytes file, const MpegAudioDecoder& decoder)
{
    FrameScanner scanner(file);
    int channels = 1;
    for (auto frame = scanner.next(); frame && channels == 1; frame = scanner.next())
        channels = frame->header.channels();
    return decoder.outputChannels(channels);
}

// What an encoder's tag in the stream's first frame says: that frame holds no sound, and an
// encoder that counts its delay and padding there has them taken off, with the 529 samples by
// which a decoder's output lags, as decoders do.
struct GaplessTag
{
    int64_t frames = -1; // the frames of sound that the tag counts, -1 when it does not say
    int64_t from = 0; // the first sample frame kept, counted after the tag's frame
    // The padding dropped at the end: from `until` to the end of the frames the tag counts
    // (frames behind those are kept); -1 for none.
    int64_t until = -1;
    int64_t end = -1;
};

std::optional<GaplessTag> gaplessTag(const Frame& frame, size_t fileBytes)
{
    const FrameHeader& header = frame.header;
    if (header.layer != 3)
        return std::nullopt;
    ByteReader in(frame.bytes.subspan(
        std::min(frame.bytes.size(), size_t(4 + header.sideInformationBytes()))));
    if (!in.expect("Xing") && !in.expect("Info"))
        return std::nullopt;
    const uint32_t flags = in.u32be();
    int64_t frames = (flags & 1) ? int64_t(in.u32be()) : -1;
    const uint32_t bytes = (flags & 2) ? in.u32be() : 0;
    // A file a sixteenth larger than the stream the tag describes holds more than that stream
    // (files joined one after the other): the tag's count is not its length.
    if (bytes > 0 && fileBytes > bytes && fileBytes - bytes > bytes / 16)
        frames = -1;
    in.skip((flags & 4) ? 100 : 0); // the seeking table
    in.skip((flags & 8) ? 4 : 0); // the quality
    const std::string encoder = in.text(9);
    // Version, low-pass, peak, two gains, flags and bit rate; then 12 bits each of delay and
    // padding.
    in.skip(12);
    const uint32_t delays = in.u24be();
    GaplessTag tag;
    tag.frames = frames;
    if (!in.ok())
        return tag;
    const bool counted
        = encoder.starts_with("LAME") || encoder.starts_with("Lavf") || encoder.starts_with("Lavc");
    if (!counted)
        return tag;
    constexpr int decoderDelay = 529;
    tag.from = int64_t(delays >> 12) + decoderDelay;
    if (frames >= 0) {
        tag.end = frames * header.samplesPerFrame();
        tag.until = std::min(tag.end - int64_t(delays & 0xFFF) + decoderDelay, tag.end);
    }
    return tag;
}

// Keeps the sample frames of the stream between a tag's bounds.
class Trim
{
public:
    explicit Trim(const GaplessTag& tag)
        : tag_(tag)
    {
    }
    void apply(std::vector<int16_t>& pcm, int channels)
    {
        const int64_t frames = int64_t(pcm.size()) / channels;
        auto place = [&](int64_t at) { return std::clamp<int64_t>(at - position_, 0, frames); };
        const int64_t first = place(tag_.from);
        // The padding, where this block holds some of it; never before `first`.
        const int64_t padding = tag_.until < 0 ? frames : std::max(first, place(tag_.until));
        const int64_t after = tag_.until < 0 ? frames : std::max(padding, place(tag_.end));
        position_ += frames;
        pcm.erase(pcm.begin() + long(padding * channels), pcm.begin() + long(after * channels));
        pcm.erase(pcm.begin(), pcm.begin() + long(first * channels));
    }

private:
    GaplessTag tag_;
    int64_t position_ = 0;
};

// A stream of which no frame gives a sample is no sound, whatever frames were found in it.
Status someSoundDecoded(bool decoded)
{
    if (decoded)
        return ok();
    return fail("no frame of the stream can be decoded");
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
    sound.channels = outputChannelsOf(file, decoder);
    sound.samplingRate = frame->header.samplingRate();
    decoder.setOutputChannels(sound.channels);
    const auto tag = gaplessTag(*frame, file.size());
    if (tag)
        frame = scanner.next();
    Trim trim(tag.value_or(GaplessTag{}));
    bool decoded = false;
    std::vector<int16_t> pcm;
    for (; frame; frame = scanner.next()) {
        pcm.clear();
        decoder.decode(*frame, pcm);
        decoded = decoded || !pcm.empty();
        trim.apply(pcm, sound.channels);
        sound.pcm.insert(sound.pcm.end(), pcm.begin(), pcm.end());
    }
    if (auto whole = framesFollowOneAnother(scanner); !whole)
        return fail(whole.error());
    if (auto heard = someSoundDecoded(decoded); !heard)
        return fail(heard.error());
    sound.frames = scanner.framesFound();
    return sound;
}

namespace {

Status decodeToWav(const std::filesystem::path& input, const std::filesystem::path& target,
    ChannelChoice choice, float scale, const std::function<bool()>& stopRequested, bool whole)
{
    auto file = readFile(input, uint64_t(2) << 30);
    if (!file)
        return fail(file.error());
    FrameScanner scanner(asBytes(*file));
    auto frame = scanner.next();
    if (!frame)
        return fail(input.filename().string() + ": ERREUR: en-tête non trouvé...");
    MpegAudioDecoder decoder(choice, scale);
    const int channels = outputChannelsOf(asBytes(*file), decoder);
    decoder.setOutputChannels(channels);
    auto writer = audio::WavWriter::create(target, channels, frame->header.samplingRate());
    if (!writer)
        return fail("Ouverture du fichier wav impossible... " + writer.message());
    const auto tag = gaplessTag(*frame, file->size());
    if (tag)
        frame = scanner.next();
    Trim trim(tag.value_or(GaplessTag{}));
    bool decoded = false;
    int64_t frames = 0;
    std::vector<int16_t> pcm;
    for (; frame; frame = scanner.next(), ++frames) {
        if (stopRequested && stopRequested())
            return fail("stopped");
        pcm.clear();
        decoder.decode(*frame, pcm);
        decoded = decoded || !pcm.empty();
        trim.apply(pcm, channels);
        if (auto written = writer->write(pcm); !written)
            return written;
    }
    const std::string name = input.filename().string() + ": ";
    if (auto follow = framesFollowOneAnother(scanner); !follow)
        return fail(name + follow.message());
    if (auto heard = someSoundDecoded(decoded); !heard)
        return fail(name + heard.message());
    if (whole && scanner.endsInsideAFrame())
        return fail(name + "the stream is cut off inside a frame");
    if (whole && tag && tag->frames > frames)
        return fail(name + "the stream is cut off: it holds " + std::to_string(frames) + " of the "
            + std::to_string(tag->frames) + " frames that its encoder counts");
    return writer->finish();
}

} // namespace

Status decodeMpegToWav(const std::filesystem::path& input, const std::filesystem::path& target,
    ChannelChoice choice, float scale, const std::function<bool()>& stopRequested)
{
    return decodeToWav(input, target, choice, scale, stopRequested, false);
}

Status decodeWholeMpegToWav(const std::filesystem::path& input, const std::filesystem::path& target,
    const std::function<bool()>& stopRequested)
{
    return decodeToWav(input, target, ChannelChoice::Both, 32768.0f, stopRequested, true);
}

bool beginsAsMpegAudio(const std::filesystem::path& input)
{
    // The ID3 tags are passed over, however large their pictures; the first frame and the header
    // of the next lie in the 8 KB behind them.
    size_t tags = 0;
    for (int tag = 0; tag < 4; ++tag) {
        auto head = readFileHead(input, tags + 10);
        if (!head || head->size() < tags + 10)
            break;
        const Bytes at = asBytes(*head).subspan(tags);
        ByteReader in(at);
        if (!in.expect("ID3"))
            break;
        in.skip(2);
        const uint8_t flags = in.u8();
        uint32_t size = 0;
        for (int index = 0; index < 4; ++index)
            size = size << 7 | (in.u8() & 0x7F);
        tags += 10 + size + ((flags & 0x10) ? 10 : 0);
    }
    auto head = readFileHead(input, tags + 8192);
    if (!head)
        return false;
    FrameScanner scanner(asBytes(*head));
    return scanner.next() && scanner.startsWithAFrame();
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
    format.channels = outputChannelsOf(asBytes(*file), decoder);
    decoder.setOutputChannels(format.channels);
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
