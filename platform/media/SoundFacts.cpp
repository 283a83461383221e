// Facts about a media file's sound stream: its wave format and its length.
#include "media/FfmpegSupport.h"
#include "media/ModuleParts.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>

namespace zel::media::module {

namespace {

struct OpenedSound
{
    // Null until openSound has opened the file; avformat_close_input accepts that, so a failed
    // open needs no separate cleanup.
    AVFormatContext* format = nullptr;
    int stream = -1;

    ~OpenedSound() { avformat_close_input(&format); }

    // The stream's length in milliseconds, or -1 when the file does not say.
    int64_t milliseconds() const
    {
        // The stream's own length comes first, since the container's may span longer streams
        // beside the sound. It counts ticks of time_base: 12345 ticks of 1/8000 s are 1.543125 s,
        // which gives 1543.
        const AVStream* sound = format->streams[stream];
        if (sound->duration > 0)
            return int64_t(double(sound->duration) * av_q2d(sound->time_base) * 1000);
        // The container counts in microseconds, so 1234567 is divided by 1000 and gives 1234.
        if (format->duration > 0)
            return format->duration / (AV_TIME_BASE / 1000);
        return -1;
    }
};

// Fills `sound` in place; whatever was opened before a failure is closed by the caller's
// OpenedSound. An unknown length is refused here, so both callers below fail on it, even the one
// that asks only for the format.
Status openSound(const std::filesystem::path& path, OpenedSound& sound)
{
    av_log_set_level(AV_LOG_QUIET);
    const int opened = openInputFile(&sound.format, path);
    if (opened < 0)
        return fail("the file cannot be opened as a media file: " + describe(opened));
    if (const int found = avformat_find_stream_info(sound.format, nullptr); found < 0)
        return fail("the file's streams cannot be read: " + describe(found));
    sound.stream = av_find_best_stream(sound.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (sound.stream < 0)
        return fail("the file holds no sound");
    if (sound.milliseconds() < 0)
        return fail("the length of the file's sound is unknown");
    return ok();
}

} // namespace

Result<WaveFormat> getMediaAudioFormat(const std::filesystem::path& path)
{
    OpenedSound sound;
    if (auto opened = openSound(path, sound); !opened)
        return fail(opened.error());
    const AVCodecParameters& codec = *sound.format->streams[sound.stream]->codecpar;
    WaveFormat format;
    const AVCodecTag* const tags[] = {avformat_get_riff_audio_tags(), nullptr};
    format.formatTag = uint16_t(av_codec_get_tag(tags, codec.codec_id));
    format.channels = uint16_t(codec.ch_layout.nb_channels);
    format.samplesPerSecond = uint32_t(codec.sample_rate);
    // This is 0 for codecs without a fixed sample size; the container's own figure then stands in,
    // and may be 0 too.
    const int bits = av_get_bits_per_sample(codec.codec_id);
    format.bitsPerSample = uint16_t(bits > 0 ? bits : codec.bits_per_coded_sample);
    // Without a stated block, one sample for each channel makes the block: 16-bit stereo gives 2 *
    // 2 = 4. At least one byte a sample is counted, so 4-bit mono gives 1 and not 0.
    format.blockAlign = uint16_t(codec.block_align > 0
            ? codec.block_align
            : format.channels * std::max(1, int(format.bitsPerSample) / 8));
    // 44100 Hz with blocks of 4 bytes gives 176400 when no bit rate is known.
    format.averageBytesPerSecond = codec.bit_rate > 0 ? uint32_t(codec.bit_rate / 8)
                                                      : format.samplesPerSecond * format.blockAlign;
    return format;
}

Result<unsigned> getMediaDuration(const std::filesystem::path& path)
{
    OpenedSound sound;
    if (auto opened = openSound(path, sound); !opened)
        return fail(opened.error());
    // openSound has already refused -1, so the cast never meets a negative length.
    return unsigned(sound.milliseconds());
}

} // namespace zel::media::module
