/*
 * Pulls a single picture, or just the codec's name, out of a film. Both entry points open the file
 * through open, which also probes its streams, and let FFmpeg choose the picture stream. To get a
 * picture, the code seeks to a key frame at or before the wanted time, then decodes forward until
 * a frame reaches that time. The newest earlier frame is kept as a fallback for a film that ends
 * first. FFmpeg's objects sit in unique_ptr wrappers, so an early return releases them.
 */
#include "media/FfmpegSupport.h"
#include "media/FrameRaster.h"
#include "media/ModuleParts.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <memory>

namespace zel::media::module {

namespace {

struct FormatCloser
{
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecCloser
{
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketCloser
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecCloser>;
using Packet = std::unique_ptr<AVPacket, PacketCloser>;

Result<Format> open(const std::filesystem::path& path)
{
    // The log level belongs to the whole process, not to this file; errors reach the caller
    // through describe instead.
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* context = nullptr;
    const int opened = openInputFile(&context, path);
    if (opened < 0)
        return fail("the film cannot be opened: " + describe(opened));
    // Ownership starts only after a successful open, because avformat_open_input frees the context
    // itself when it fails.
    Format format(context);
    if (const int found = avformat_find_stream_info(context, nullptr); found < 0)
        return fail("the film's streams cannot be read: " + describe(found));
    return format;
}

int pictureStream(AVFormatContext* context)
{
    // No decoder is asked for, so a stream is found even when this build cannot decode it;
    // filmFrame checks for the decoder afterwards.
    return av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
}

Result<Raster> toRgb(const AVFrame& frame)
{
    SwsContext* scaler = nullptr;
    auto picture = rgbOf(scaler, frame, SWS_BICUBIC);
    sws_freeContext(scaler);
    return picture;
}

} // namespace

Result<Raster> filmFrame(const std::filesystem::path& path, double percent)
{
    auto format = open(path);
    if (!format)
        return fail(format.error());
    AVFormatContext* context = format->get();
    const int index = pictureStream(context);
    if (index < 0)
        return fail("the film has no pictures");
    AVStream* stream = context->streams[index];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return fail("this build cannot decode the film's pictures");
    Codec codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0
        || avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return fail("the film's decoder cannot be started");

    percent = std::clamp(percent, 0.0, 100.0);
    // AV_NOPTS_VALUE stands for "no wanted time": take then accepts the first frame that comes
    // out.
    int64_t wanted = AV_NOPTS_VALUE;
    if (percent > 0 && context->duration > 0) {
        const int64_t at = int64_t(double(context->duration) * percent / 100.0);
        // The duration counts microseconds, stamps count in the stream's time base. At 25 percent
        // of 10 seconds, 2500000 becomes 225000 in a 1/90000 base; the stream's own start is added
        // because its stamps need not begin at 0.
        wanted = av_rescale_q(at, AVRational{1, AV_TIME_BASE}, stream->time_base);
        if (stream->start_time != AV_NOPTS_VALUE)
            wanted += stream->start_time;
        if (av_seek_frame(context, index, wanted, AVSEEK_FLAG_BACKWARD) < 0)
            wanted = AV_NOPTS_VALUE; // a film that cannot seek gives its first frame
    }

    Packet packet(av_packet_alloc());
    Frame frame(av_frame_alloc());
    Frame last(av_frame_alloc());
    bool haveLast = false;
    // A negative result is FFmpeg's error or the end of the stream; it ends the reading loop just
    // as 1 does.
    auto take = [&]() -> int {
        // 1: a frame at or after the wanted time is in `frame`; 0: more input is needed.
        while (true) {
            const int received = avcodec_receive_frame(codec.get(), frame.get());
            if (received == AVERROR(EAGAIN))
                return 0;
            if (received < 0)
                return received;
            const int64_t time = frame->best_effort_timestamp;
            if (wanted == AV_NOPTS_VALUE || time == AV_NOPTS_VALUE || time >= wanted)
                return 1;
            // av_frame_ref needs an empty target, so the older fallback is dropped first. Only a
            // reference moves, no pixels are copied.
            av_frame_unref(last.get());
            av_frame_ref(last.get(), frame.get());
            haveLast = true;
            av_frame_unref(frame.get());
        }
    };
    int state = 0;
    while (state == 0) {
        const int read = av_read_frame(context, packet.get());
        if (read < 0) {
            avcodec_send_packet(codec.get(), nullptr); // drain what the decoder holds
            state = take();
            break;
        }
        if (packet->stream_index == index)
            avcodec_send_packet(codec.get(), packet.get());
        av_packet_unref(packet.get());
        // Draining after each packet leaves the decoder with room for the next one.
        state = take();
    }
    if (state == 1)
        return toRgb(*frame);
    // Reached when no frame is as late as the wanted time, as can happen at 100 percent: the
    // latest decoded frame answers.
    if (haveLast)
        return toRgb(*last);
    return fail("the film holds no picture that can be decoded");
}

Result<std::string> pictureCodec(const std::filesystem::path& path)
{
    auto format = open(path);
    if (!format)
        return fail(format.error());
    const int index = pictureStream(format->get());
    if (index < 0)
        return fail("the film has no pictures");
    return std::string(avcodec_get_name((*format)->streams[index]->codecpar->codec_id));
}

} // namespace zel::media::module
