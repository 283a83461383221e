/*
 * Encodes interleaved 16-bit samples into a sound file through FFmpeg as they arrive. createSound
 * readies the encoder, the resampler, a sample queue and the target, and hands the writer over
 * only once the header is written. write passes samples through the resampler and the queue to
 * encode, which feeds the encoder and moves its finished packets to the muxer. The queue can hold
 * samples from one write to the next, so finish must come last to encode the rest, drain the
 * encoder and close the file.
 */
#include "media/FfmpegSupport.h"
#include "media/ModuleParts.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

#include <string>

namespace zel::media::module {

struct FfmpegSoundWriter final : SoundWriter::State
{
    Status write(std::span<const int16_t> samples) override;
    Status finish() override;

    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwrContext* resampler = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    int channels = 0;
    int frameSize = 0;
    int64_t nextPts = 0;
    bool headerWritten = false;
    bool finished = false;

    ~FfmpegSoundWriter() override
    {
        // A writer dropped without finish still gets its trailer. FFmpeg allows one only after a
        // header that succeeded, hence the flag.
        if (format && headerWritten && !finished)
            av_write_trailer(format);
        // avformat_free_context does not close pb, so the file has to be closed while the context
        // still exists.
        if (format && format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
        avcodec_free_context(&codec);
        swr_free(&resampler);
        if (fifo)
            av_audio_fifo_free(fifo);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }

    Status drainPackets() { return writeReadyPackets(format, codec, stream, packet, "the sound"); }

    // Packets are taken out after each frame sent, because an encoder whose output is left unread
    // stops accepting frames.
    Status encode(int count)
    {
        if (Status sent = sendQueuedSamples(codec, frame, fifo, count, nextPts, "the sound"); !sent)
            return sent;
        return drainPackets();
    }
};

int nearestRate(const std::string& encoder, int rate)
{
    return nearestSupportedRate(avcodec_find_encoder_by_name(encoder.c_str()), rate);
}

namespace {

// Prefers a 16-bit format, interleaved or planar, as the input is 16-bit: a list of FLTP and S16P
// gives S16P, while FLTP alone gives FLTP.
AVSampleFormat chooseFormat(const AVCodec* codec)
{
    if (!codec->sample_fmts)
        return AV_SAMPLE_FMT_S16;
    for (const AVSampleFormat* each = codec->sample_fmts; *each != AV_SAMPLE_FMT_NONE; ++each)
        if (*each == AV_SAMPLE_FMT_S16 || *each == AV_SAMPLE_FMT_S16P)
            return *each;
    return codec->sample_fmts[0];
}

} // namespace

Result<std::unique_ptr<SoundWriter::State>> createSound(
    const std::filesystem::path& path, const SoundEncoding& encoding, int rate, int channels)
{
    av_log_set_level(AV_LOG_QUIET);
    auto state = std::make_unique<FfmpegSoundWriter>();
    FfmpegSoundWriter& s = *state;
    const AVCodec* encoder = avcodec_find_encoder_by_name(encoding.encoder.c_str());
    if (!encoder)
        return fail("no " + encoding.encoder + " encoder is installed");
    if (avformat_alloc_output_context2(&s.format, nullptr, encoding.muxer.c_str(), nullptr) < 0)
        return fail("no " + encoding.muxer + " muxer is installed");
    s.stream = avformat_new_stream(s.format, nullptr);
    s.codec = avcodec_alloc_context3(encoder);
    s.channels = channels;
    s.codec->sample_rate = rate;
    s.codec->ch_layout = layoutOf(channels);
    s.codec->sample_fmt = chooseFormat(encoder);
    // One tick is one sample, so timestamps can simply count samples.
    s.codec->time_base = AVRational{1, rate};
    if (encoding.bitRate > 0)
        s.codec->bit_rate = encoding.bitRate;
    if (encoding.quality >= 0)
        s.codec->compression_level = encoding.quality;
    // Lets FFmpeg open encoders that it marks as experimental, which it otherwise refuses.
    s.codec->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    // Such containers keep the codec's setup data in their own header. The flag has to be set
    // before avcodec_open2, which produces that data.
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int ready = avcodec_open2(s.codec, encoder, nullptr); ready < 0)
        return fail("the " + encoding.encoder + " encoder refuses " + std::to_string(rate) + " Hz, "
            + std::to_string(channels) + " channels: " + describe(ready));
    // Copied only after the open, when the encoder has filled in its setup data and frame size.
    avcodec_parameters_from_context(s.stream->codecpar, s.codec);
    s.stream->time_base = s.codec->time_base;
    // Encoders that take any count, such as PCM, get blocks of 4096 samples per channel; one with
    // a fixed frame, say 1152, gets exactly that.
    s.frameSize
        = (encoder->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) || s.codec->frame_size <= 0
        ? 4096
        : s.codec->frame_size;
    // Rate and layout are the same on both sides, so only the sample format changes.
    AVChannelLayout layout = layoutOf(channels);
    if (swr_alloc_set_opts2(&s.resampler, &layout, s.codec->sample_fmt, rate, &layout,
            AV_SAMPLE_FMT_S16, rate, 0, nullptr)
            < 0
        || swr_init(s.resampler) < 0)
        return fail("the samples cannot be prepared for the encoder");
    // Two frames are just the starting room; FFmpeg's queue grows when more is written.
    s.fifo = av_audio_fifo_alloc(s.codec->sample_fmt, channels, s.frameSize * 2);
    // The target is opened only now, so a rate or channel count that the encoder refuses fails
    // before this point.
    if (auto opened = openOutputFile(s.format, path, "the target"); !opened)
        return fail(opened.error());
    // Tags must be in place before the header is written. A name given twice keeps its last value.
    for (const auto& [name, value] : encoding.tags)
        av_dict_set(&s.format->metadata, name.c_str(), value.c_str(), 0);
    AVDictionary* muxing = nullptr;
    if (!encoding.infoFrame)
        av_dict_set(&muxing, "write_xing", "0", 0);
    // The muxer takes the options it knows out of the dictionary and leaves the others, so it is
    // freed on success and failure alike.
    const int header = avformat_write_header(s.format, &muxing);
    av_dict_free(&muxing);
    if (header < 0)
        return fail("the target's header cannot be written: " + describe(header));
    s.headerWritten = true;
    return std::unique_ptr<SoundWriter::State>(std::move(state));
}

Status FfmpegSoundWriter::write(std::span<const int16_t> samples)
{
    FfmpegSoundWriter& s = *this;
    // Samples per channel: 2304 stereo values count as 1152.
    const int count = int(samples.size() / size_t(s.channels));
    if (count == 0)
        return {};
    return queueAndEncode(s.resampler, s.fifo, s.channels, s.codec->sample_fmt, samples, count,
        s.frameSize, [&](int frame) { return s.encode(frame); });
}

Status FfmpegSoundWriter::finish()
{
    FfmpegSoundWriter& s = *this;
    const int rest = av_audio_fifo_size(s.fifo);
    if (rest > 0) {
        const bool shortLast = s.codec->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME
            || s.codec->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
        // With frames of 1152 and 500 samples left, 652 silent ones are added.
        if (!shortLast) {
            // The encoder takes whole frames only: the last one is completed with silence.
            queueSilence(s.fifo, s.channels, s.codec->sample_fmt, s.frameSize - rest);
        }
        // The size is read again, since the silence may have raised it.
        if (auto encoded = s.encode(av_audio_fifo_size(s.fifo)); !encoded)
            return encoded;
    }
    // A null frame tells the encoder that the sound is over, so it releases the packets it still
    // holds back. This is needed even when the queue was empty.
    avcodec_send_frame(s.codec, nullptr);
    if (auto drained = s.drainPackets(); !drained)
        return drained;
    // Set before the close, so the destructor writes no trailer even if closing fails.
    s.finished = true;
    return closeOutputFile(s.format, "the target");
}

} // namespace zel::media::module
