// Small helpers that every file of this door shares around FFmpeg's libraries: readable errors,
// the one way a path becomes an input or output (the file protocol only) and channel layouts.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include "base/Result.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

namespace zel::media::module {

inline std::string describe(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg parses names: "file:" and an absolute path keep it from reading another protocol.
inline std::string fileUrl(const std::filesystem::path& path)
{
    return "file:" + std::filesystem::absolute(path).string();
}

// Samples a channel beyond the count handed to swr_convert that its output buffers hold, for
// vector code that finishes a block: the resampler is told the count, the buffer is larger.
inline constexpr int resamplerSlack = 64;

// A packet that the container's reader could not take whole: the file ends inside it, or its
// stated size runs past what the file holds. A decoder would patch up or make up the rest, so
// such a packet of a stream that is read is damage. The ADX reader says so of the last packet of
// every stream, which is short; a whole stream's holds the end mark, a block of 18 bytes that
// begins 0x8001.
inline bool incomplete(const AVPacket& packet, AVCodecID codec)
{
    if ((packet.flags & AV_PKT_FLAG_CORRUPT) == 0)
        return false;
    if (codec == AV_CODEC_ID_ADPCM_ADX)
        for (int at = 0; at + 2 <= packet.size; at += 18)
            if (packet.data[at] == 0x80 && packet.data[at + 1] == 0x01)
                return false;
    return true;
}

inline AVChannelLayout layoutOf(int channels)
{
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, channels);
    return layout;
}

// Takes `count` samples from the queue into `frame` in the encoder's layout, stamps them from
// `pts` (which moves on) and hands them to the encoder. `what` names the sound in messages.
inline Status sendQueuedSamples(AVCodecContext* codec, AVFrame* frame, AVAudioFifo* fifo, int count,
    int64_t& pts, const std::string& what)
{
    av_frame_unref(frame);
    frame->nb_samples = count;
    frame->format = codec->sample_fmt;
    frame->sample_rate = codec->sample_rate;
    av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
    if (av_frame_get_buffer(frame, 0) < 0)
        return fail("no memory for a block of sound");
    av_audio_fifo_read(fifo, reinterpret_cast<void**>(frame->data), count);
    frame->pts = pts;
    pts += count;
    if (const int sent = avcodec_send_frame(codec, frame); sent < 0)
        return fail(what + " cannot be encoded: " + describe(sent));
    return ok();
}

// Converts `count` interleaved 16-bit samples a channel for the encoder, queues them in `fifo`,
// and hands every whole frame of `frameSize` samples that the queue then holds to `encode`.
template <class Encode>
Status queueAndEncode(SwrContext* resampler, AVAudioFifo* fifo, int channels, AVSampleFormat format,
    std::span<const int16_t> samples, int count, int frameSize, Encode encode)
{
    const int room = swr_get_out_samples(resampler, count) + 32;
    uint8_t** converted = nullptr;
    if (av_samples_alloc_array_and_samples(&converted, nullptr, channels, room, format, 0) < 0)
        return fail("no memory for a block of sound");
    const uint8_t* in[] = {reinterpret_cast<const uint8_t*>(samples.data())};
    const int made = swr_convert(resampler, converted, room, in, count);
    if (made > 0)
        av_audio_fifo_write(fifo, reinterpret_cast<void**>(converted), made);
    av_freep(&converted[0]);
    av_freep(&converted);
    if (made < 0)
        return fail("the sound cannot be prepared for the encoder");
    while (av_audio_fifo_size(fifo) >= frameSize)
        if (Status encoded = encode(frameSize); !encoded)
            return encoded;
    return ok();
}

// Completes the queue with `missing` samples of silence, for encoders that take whole frames only.
inline void queueSilence(AVAudioFifo* fifo, int channels, AVSampleFormat format, int missing)
{
    uint8_t** silence = nullptr;
    if (av_samples_alloc_array_and_samples(&silence, nullptr, channels, missing, format, 0) < 0)
        return;
    av_samples_set_silence(silence, 0, missing, channels, format);
    av_audio_fifo_write(fifo, reinterpret_cast<void**>(silence), missing);
    av_freep(&silence[0]);
    av_freep(&silence);
}

// The rate the encoder takes that lies nearest to `rate` (any rate when it names none).
inline int nearestSupportedRate(const AVCodec* encoder, int rate)
{
    if (!encoder || !encoder->supported_samplerates)
        return rate;
    int best = encoder->supported_samplerates[0];
    for (const int* each = encoder->supported_samplerates; *each; ++each)
        if (std::abs(*each - rate) < std::abs(best - rate))
            best = *each;
    return best;
}

// Writes every packet that the encoder has ready into its stream of `format`. `what` names the
// film or sound in messages.
inline Status writeReadyPackets(AVFormatContext* format, AVCodecContext* codec, AVStream* stream,
    AVPacket* packet, const std::string& what)
{
    while (true) {
        const int received = avcodec_receive_packet(codec, packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return ok();
        if (received < 0)
            return fail(what + " cannot be encoded: " + describe(received));
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (const int written = av_interleaved_write_frame(format, packet); written < 0)
            return fail(what + " cannot be written: " + describe(written));
    }
}

// Opens `path` for reading into `format`, through the file protocol only: no name is parsed as an
// address or a pattern (the picture reader would take "%d" for a numbered sequence and read
// other files). FFmpeg's error code, or 0.
// Only a regular file is opened: a FIFO would wait for a writer. The picture reader fills in a
// "%d" of the name with a frame number even with patterns off, so a path with a "%" is opened
// through a descriptor of our own, whose name in /proc holds none.
inline int openInputFile(AVFormatContext** format, const std::filesystem::path& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return AVERROR(errno);
    if (!S_ISREG(info.st_mode))
        return AVERROR(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    std::string url = fileUrl(path);
    int held = -1;
    if (url.find('%') != std::string::npos) {
        held = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (held < 0)
            return AVERROR(errno);
        url = "file:/proc/self/fd/" + std::to_string(held);
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "pattern_type", "none", 0);
    const int opened = avformat_open_input(format, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (held >= 0)
        ::close(held); // the reader holds a descriptor of its own
    return opened;
}

// Opens the file that `format` writes, through the file protocol only. `what` names the film or
// sound in messages.
inline Status openOutputFile(
    AVFormatContext* format, const std::filesystem::path& path, const std::string& what)
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened
        = avio_open2(&format->pb, fileUrl(path).c_str(), AVIO_FLAG_WRITE, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return fail(what + " cannot be written: " + describe(opened));
    return ok();
}

// Writes the trailer of `format` and closes its file.
inline Status closeOutputFile(AVFormatContext* format, const std::string& what)
{
    if (const int trailer = av_write_trailer(format); trailer < 0)
        return fail(what + " cannot be finished: " + describe(trailer));
    if (const int closed = avio_closep(&format->pb); closed < 0)
        return fail(what + " cannot be written: " + describe(closed));
    return ok();
}

} // namespace zel::media::module
