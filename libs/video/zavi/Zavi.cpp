/*
 * Turns a film into an MPEG-1 file, or its sound into a WAV file. AVItoMPEG reads the switches,
 * opens the film and its sound, derives the coding parameters and only then starts to encode. The
 * encoders pull their input through two adapters, FilmFrames and FilmSound, which read forward
 * only and keep just what a later call may still need. With sound, the two streams are coded one
 * after the other into a work folder and then multiplexed into the target; without it, the video
 * stream is itself the result. A step that fails ends the conversion with its message, except that
 * a missing sound track only makes the film silent.
 */
#include "video/zavi/Zavi.h"

#include "audio/stream/Zstream.h"
#include "base/SafeFile.h"
#include "media/FilmReader.h"
#include "media/Sound.h"
#include "video/zavi/AudioEncoder.h"
#include "video/zavi/Multiplexer.h"
#include "video/zavi/VideoEncoder.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <optional>

namespace zel::zavi {

namespace {

// The frames of a film read one after the other, with the last few kept, since B pictures ask
// for frames a little behind the anchors.
class FilmFrames : public FrameSource
{
public:
    explicit FilmFrames(media::FilmReader reader)
        : reader_(std::move(reader))
    {
    }
    int width() const override { return reader_.width(); }
    int height() const override { return reader_.height(); }
    int frameCount() const override { return reader_.frameCount(); }
    int rate() const override { return reader_.rate(); }
    int scale() const override { return reader_.scale(); }
    // Reads on until the frame is among those kept, so frames may be skipped forward but only the
    // last six can be asked for again. After frame 9 has been read, first_ is 4 and frames 4 to 9
    // are at hand. The pointer given back aims into kept_ and holds until its frame is dropped;
    // adding and removing at the ends of a deque does not move the others.
    Result<const Raster*> frame(int index) override
    {
        while (first_ + int(kept_.size()) <= index) {
            // The flag is tested before reading, so the reader is not called again once it has
            // reported its end.
            if (ended_)
                return fail("the film ends before this frame");
            auto next = reader_.next();
            if (!next)
                return fail(next.error());
            if (next->empty()) {
                // An empty picture marks the end of the film. The loop goes round once more and
                // fails on the flag, since the frame wanted was not reached.
                ended_ = true;
                continue;
            }
            kept_.push_back(std::move(*next));
            if (kept_.size() > 6) {
                kept_.pop_front();
                // first_ is the film index of the front of kept_ and must move with each frame
                // removed, or all later indexes would be off by one.
                ++first_;
            }
        }
        if (index < first_)
            return fail("a frame was asked for too late");
        return &kept_[size_t(index - first_)];
    }

private:
    media::FilmReader reader_;
    std::deque<Raster> kept_;
    int first_ = 0;
    bool ended_ = false;
};

// The sound of a film, as it is stored.
class FilmSound : public PcmSource
{
public:
    // The sample size is taken from the codec's name. For "pcm_s16le" the first five characters
    // are skipped, the digits 1 and 6 give 16, and the next letter ends the number.
    explicit FilmSound(media::SoundReader reader)
        : reader_(std::move(reader))
    {
        const std::string codec = reader_.codec();
        pcm_ = codec.rfind("pcm_", 0) == 0;
        bits_ = 0;
        for (const char letter : codec.substr(pcm_ ? 5 : 0))
            if (std::isdigit(static_cast<unsigned char>(letter)))
                bits_ = bits_ * 10 + (letter - '0');
            else if (bits_ > 0)
                break;
        // Counted at the source rate, and rounded so that a product just below a whole number does
        // not lose a frame.
        frames_ = int64_t(std::llround(reader_.seconds() * reader_.sourceRate()));
    }
    int channels() const override { return reader_.channels(); }
    int samplingRate() const override { return reader_.rate(); }
    int bitsPerSample() const override { return bits_; }
    bool isPcm() const override { return pcm_; }
    int64_t frames() const override { return frames_; }
    bool statesItsLength() const override { return reader_.lengthIsStated(); }
    // Gives `count` samples for each channel, 2304 values for 1152 stereo samples. Blocks from the
    // reader have their own sizes, so what is left over waits in pending_ for the next call. A
    // shorter result means that the sound has ended, and later calls give an empty one.
    Result<std::vector<int16_t>> read(int count) override
    {
        const size_t wanted = size_t(count) * size_t(channels());
        while (pending_.size() < wanted && !ended_) {
            auto block = reader_.next();
            if (!block)
                return fail(block.error());
            if (block->empty())
                ended_ = true;
            pending_.insert(pending_.end(), block->begin(), block->end());
        }
        const size_t given = std::min(wanted, pending_.size());
        std::vector<int16_t> out(pending_.begin(), pending_.begin() + long(given));
        pending_.erase(pending_.begin(), pending_.begin() + long(given));
        return out;
    }

private:
    media::SoundReader reader_;
    bool pcm_ = false;
    int bits_ = 0;
    int64_t frames_ = 0;
    std::vector<int16_t> pending_;
    bool ended_ = false;
};

// atoi's reading: blanks, a sign, digits up to the first other character; 0 without digits.
int number(const std::string& text)
{
    return std::atoi(text.c_str());
}

} // namespace

// Goes through the words that begin with "-" letter by letter, in either case, until a letter
// takes a value. "-na192" switches the sound off and then sets 192 kbit/s. A switch given again
// replaces its earlier value. Rules that join several settings are checked after the loop, so the
// order of the switches does not matter to them.
Result<MpegJobSettings> parseMpegSwitches(const std::vector<std::string>& arguments)
{
    MpegJobSettings job;
    bool bitSwitch = false;
    bool byteSwitch = false;
    for (size_t index = 1; index < arguments.size(); ++index) {
        const std::string& word = arguments[index];
        if (word.empty() || word[0] != '-')
            continue;
        // value() may move index on to the next argument, so the place of the switch word itself
        // is kept for finding the crop height.
        const size_t holder = index;
        for (size_t at = 1; at < word.size(); ++at) {
            const char letter = char(std::tolower(static_cast<unsigned char>(word[at])));
            // A value: the rest of the word, or the next argument.
            auto value = [&]() -> std::string {
                std::string rest = word.substr(at + 1);
                // This ends the walk through the word, since the letters left in it belong to the
                // value. The rest has to be copied first, because it is cut at the old position.
                at = word.size();
                if (!rest.empty())
                    return rest;
                // A missing value becomes an empty text, which number() reads as 0.
                return index + 1 < arguments.size() ? arguments[++index] : std::string();
            };
            switch (letter) {
            case 'a':
                job.audioBitrate = number(value());
                break;
            case 'b':
                // The letters b and s both set systemRate, so whichever comes second is refused.
                // The same one may be repeated.
                if (byteSwitch)
                    return fail("sys_bit_specd incorrect");
                job.systemRate = number(value());
                bitSwitch = true;
                if (job.systemRate < 10 || job.systemRate > 5000)
                    return fail("system_byterate_parm incorrect");
                break;
            case 'c': {
                job.cropEnabled = true;
                job.cropWidth = number(value());
                if (job.cropWidth < 16 || job.cropWidth > 4095)
                    return fail("crop_horz incorrect");
                const size_t heightAt = holder + 2;
                job.cropHeight = heightAt < arguments.size() ? number(arguments[heightAt]) : 0;
                // In "-c 352 240" the width is one word after the switch and the height two.
                // Moving index on to the height makes the outer loop go on behind it, and the
                // inner minimum keeps index within the list.
                index = std::max(index, std::min(heightAt, arguments.size() - 1));
                if (job.cropHeight < 16 || job.cropHeight > 4095)
                    return fail("crop_vert incorrect");
                break;
            }
            case 'd':
                job.floatDct = true;
                break;
            case 'e':
                job.padShortReads = true;
                break;
            case 'f':
                job.forcedFrameRateCode = number(value());
                if (job.forcedFrameRateCode < 1 || job.forcedFrameRateCode > 5)
                    return fail("the forced frame rate code must be 1 to 5");
                break;
            case 'j':
                job.jointStereo = true;
                break;
            case 'l':
                job.audioLayer = number(value());
                if (job.audioLayer != 1 && job.audioLayer != 2)
                    return fail("audio_layer_parm incorrect");
                break;
            case 'm':
                job.searchPreset = number(value());
                if (job.searchPreset < 0 || job.searchPreset > 4)
                    return fail("m_search_size incorrect");
                break;
            case 'n':
                job.noAudio = true;
                break;
            case 'p':
                // The value must still be taken, or the rest of the word would be read as further
                // switches.
                value(); // accepted, without effect
                break;
            case 's': {
                if (bitSwitch)
                    return fail("sys_byte_specd incorrect");
                const int kbits = number(value());
                byteSwitch = true;
                if (kbits < 80 || kbits > 40000)
                    return fail("system_byterate_parm incorrect");
                // From kbit to units of 1024 bytes: 1200 becomes 150, and a remainder is cut off.
                // The limits 80 and 40000 become 10 and 5000, the same as for the letter b.
                job.systemRate = kbits / 8;
                break;
            }
            case 'v':
                job.videoCd = true;
                break;
            case 'x':
                break; // there is one way of computing, whatever the processor
            case 'y':
                job.vbvBufferSize = number(value());
                // Only 0 is caught here; deriveVideoParams checks the full range of 1 to 1023.
                if (job.vbvBufferSize == 0)
                    return fail("vbv_buffer incorrect");
                break;
            default:
                return fail(std::string("unknown switch -") + word[at]);
            }
        }
    }
    // Done after all switches are read, so these settings win over rates and layers given before
    // or after -v.
    if (job.videoCd) {
        job.systemRate = 141;
        job.audioBitrate = 224;
        job.audioLayer = 2;
        job.jointStereo = false;
    }
    // The allowed rates depend on the layer, and the two switches can come in either order, so the
    // pair can only be judged here.
    if (!isAudioBitrateAllowed(job.audioLayer, job.audioBitrate))
        return fail(std::to_string(job.audioBitrate) + " kbit/s is not a bit rate of layer "
            + std::to_string(job.audioLayer));
    if (job.videoCd && (job.noAudio || job.forcedFrameRateCode != 0))
        return fail("a VideoCD needs sound and the film's own frame rate");
    // The forced code replaces the film's own rate, and sound at its old speed would no longer fit
    // the pictures.
    if (job.forcedFrameRateCode != 0)
        job.noAudio = true;
    return job;
}

Result<std::filesystem::path> AVItoMPEG(const std::filesystem::path& source,
    const std::filesystem::path& target, const std::vector<std::string>& arguments,
    const MpegProgress& progress)
{
    auto parsed = parseMpegSwitches(arguments);
    if (!parsed)
        return fail(parsed.error());
    MpegJobSettings job = *parsed;
    auto reader = media::FilmReader::open(source);
    if (!reader)
        return fail(reader.error());
    if (reader->width() > 4095 || reader->height() > 4095)
        return fail("the film's pictures are larger than 4095 pixels");
    std::optional<FilmSound> sound;
    if (!job.noAudio) {
        auto opened = media::SoundReader::open(source);
        // A film whose sound cannot be opened is converted as a silent one, so its result is the
        // ".mpg" video stream.
        if (!opened) {
            if (progress.status)
                progress.status("Audio not found");
            job.noAudio = true;
        } else {
            sound.emplace(std::move(*opened));
            // Checked before any picture is coded, so unusable sound is reported without waiting
            // for the video.
            if (auto usable = checkSound(*sound); !usable)
                return fail(usable.error());
            if (job.videoCd && sound->channels() != 2)
                return fail("a VideoCD needs stereo sound");
        }
    }
    // The switches were checked for this already, but noAudio may have been set since, when the
    // sound could not be opened.
    if (job.videoCd && job.noAudio)
        return fail("a VideoCD needs sound");

    FilmFrames frames(std::move(*reader));
    VideoRequest request;
    // systemRate times 8192 is in bits a second. With sound, its rate and 32768 bits are taken off
    // and nine tenths of the rest are used: 150 and 128 give (1228800 - 131072 - 32768) * 0.9 =
    // 958464. This needs the final value of noAudio, so it must follow the opening of the sound.
    request.bitRate = job.videoCd ? 1040000.0
        : job.noAudio             ? job.systemRate * 8192.0
                      : (job.systemRate * 8192.0 - job.audioBitrate * 1024.0 - 32768.0) * 0.9;
    request.forcedFrameRateCode = job.forcedFrameRateCode;
    if (job.cropEnabled) {
        request.outputWidth = job.cropWidth;
        request.outputHeight = job.cropHeight;
    }
    request.vbvBufferSize = job.vbvBufferSize;
    request.searchPreset = job.searchPreset;
    request.floatDct = job.floatDct;
    request.padShortReads = job.padShortReads;
    request.videoCd = job.videoCd;
    request.forceFrameRate = progress.forceFrameRate;
    auto params = deriveVideoParams(frames, request);
    if (!params)
        return fail(params.error());

    VideoProgress videoProgress;
    videoProgress.picture = progress.picture;
    if (job.noAudio) {
        std::filesystem::path only = target;
        only.replace_extension(".mpg");
        if (auto coded = encodeVideo(frames, *params, only, videoProgress); !coded)
            return fail(coded.error());
        return only;
    }

    // `work` has to stay in scope until multiplexMPEG has read both streams from the folder.
    auto work = WorkFolder::create({}, "zelmpeg");
    if (!work)
        return fail(work.error());
    const auto video = work->file("video.m1v");
    const auto audio = work->file("audio.mp2");
    if (auto coded = encodeVideo(frames, *params, video, videoProgress); !coded)
        return fail(coded.error());
    if (progress.status)
        progress.status("Audio conversion...");
    AudioRequest audioRequest{job.audioLayer, job.audioBitrate, job.jointStereo, job.padShortReads};
    // The sound has no picture count of its own, so the callback is asked with the full total each
    // time. It answers true to go on while `stop` means the opposite, hence the negation; without
    // a callback nothing stops the audio.
    auto stop = [&] {
        return progress.picture && !progress.picture(params->pictureCount, params->pictureCount);
    };
    if (auto coded = encodeAudio(*sound, audioRequest, audio, stop); !coded)
        return fail("Cannot convert the audio part: " + coded.message());
    if (auto joined = multiplexMPEG(video, audio, target, job.videoCd); !joined)
        return fail(joined.error());
    return target;
}

Status AVItoWAV(const std::filesystem::path& source, const std::filesystem::path& target)
{
    return audio::STREAMtoWAV(source, target);
}

} // namespace zel::zavi
