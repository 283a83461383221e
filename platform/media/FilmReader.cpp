#include "media/FfmpegSupport.h"
#include "media/FrameRaster.h"
#include "media/ModuleParts.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>

namespace zel::media::module {

struct FfmpegFilmReader final : FilmReader::State
{
    int width() const override;
    int height() const override;
    int frameCount() const override;
    int rate() const override;
    int scale() const override;
    Result<Raster> next() override;

    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    Frame scaled; // what the scaler writes, kept from picture to picture
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int stream = -1;
    bool flushed = false;
    int frames = 0;
    AVRational frameRate{0, 1};
    // A picture decoded ahead of its time: frames of the film that no picture begins (the empty
    // chunks of an AVI) repeat the picture before them, as a player shows it.
    Raster pending;
    int64_t pendingIndex = 0;
    Raster last;
    int64_t nextIndex = 0; // the frame the next call gives
    int64_t start = 0;

    int64_t indexOf(int64_t time) const
    {
        const AVStream* video = format->streams[stream];
        if (time == AV_NOPTS_VALUE)
            return nextIndex;
        return av_rescale_q_rnd(time - start, video->time_base, av_inv_q(frameRate),
            AVRounding(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
    }

    // Frames that the film states after its last picture show that picture, as long as that
    // picture is near the film's end; a film whose pictures stop well before the frames its
    // header counts is cut off, and no picture is made up for what was lost.
    Result<Raster> repeatToTheEnd()
    {
        if (last.empty() || nextIndex >= frames)
            return Raster{};
        if (nextIndex < int64_t(frames) * 98 / 100 - 1)
            return fail("the film is cut off: it ends after " + std::to_string(nextIndex)
                + " of its " + std::to_string(frames) + " pictures");
        ++nextIndex;
        return last;
    }

    Raster take()
    {
        if (pendingIndex > nextIndex && !last.empty()) {
            ++nextIndex;
            return last;
        }
        last = std::move(pending);
        pending = Raster{};
        ++nextIndex;
        return last;
    }

    ~FfmpegFilmReader() override
    {
        sws_freeContext(scaler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        av_packet_free(&packet);
        av_frame_free(&frame);
    }

    Result<Raster> convert()
    {
        auto picture = rgbOf(scaler, *frame, SWS_BILINEAR, scaled);
        av_frame_unref(frame);
        return picture;
    }
};

Result<std::unique_ptr<FilmReader::State>> openFilm(const std::filesystem::path& path)
{
    av_log_set_level(AV_LOG_QUIET);
    auto state = std::make_unique<FfmpegFilmReader>();
    const int opened = openInputFile(&state->format, path);
    if (opened < 0)
        return fail("the file couldn't be read, indicating a corrupt file or an unrecognized "
                    "format: "
            + describe(opened));
    if (const int found = avformat_find_stream_info(state->format, nullptr); found < 0)
        return fail("the film's streams cannot be read: " + describe(found));
    const AVCodec* decoder = nullptr;
    state->stream = av_find_best_stream(state->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (state->stream < 0)
        return fail("the film has no video stream");
    if (!decoder)
        return fail("no suitable decompressor found for this video stream");
    const AVStream* stream = state->format->streams[state->stream];
    state->codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(state->codec, stream->codecpar);
    // A picture that the decoder can only patch up is damage, not a picture of the film.
    state->codec->err_recognition |= AV_EF_EXPLODE;
    if (const int ready = avcodec_open2(state->codec, decoder, nullptr); ready < 0)
        return fail("no suitable decompressor found for this video stream: " + describe(ready));
    // A stream's time base is scale / rate of its header; its frame rate is the inverse.
    state->frameRate
        = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : av_inv_q(stream->time_base);
    if (stream->r_frame_rate.num > 0 && stream->time_base.num > 0
        && av_cmp_q(av_inv_q(stream->time_base), stream->r_frame_rate) == 0)
        state->frameRate = stream->r_frame_rate;
    state->start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    state->frames = int(stream->nb_frames);
    if (state->frames <= 0 && stream->duration > 0)
        state->frames = int(std::llround(
            double(stream->duration) * av_q2d(stream->time_base) * av_q2d(state->frameRate)));
    if (state->codec->width <= 0 || state->codec->height <= 0)
        return fail("the film names no picture size");
    return std::unique_ptr<FilmReader::State>(std::move(state));
}

int FfmpegFilmReader::width() const
{
    return codec->width;
}
int FfmpegFilmReader::height() const
{
    return codec->height;
}
int FfmpegFilmReader::frameCount() const
{
    return frames;
}
int FfmpegFilmReader::rate() const
{
    return frameRate.num;
}
int FfmpegFilmReader::scale() const
{
    return frameRate.den;
}

Result<Raster> FfmpegFilmReader::next()
{
    FfmpegFilmReader& s = *this;
    if (!s.pending.empty())
        return s.take();
    while (true) {
        const int received = avcodec_receive_frame(s.codec, s.frame);
        if (received == 0) {
            const int64_t time = s.frame->best_effort_timestamp;
            auto picture = s.convert();
            if (!picture)
                return picture;
            s.pending = std::move(*picture);
            s.pendingIndex = s.indexOf(time);
            return s.take();
        }
        if (received == AVERROR_EOF || (received == AVERROR(EAGAIN) && s.flushed))
            return s.repeatToTheEnd();
        if (received != AVERROR(EAGAIN))
            return fail("a frame cannot be decompressed: " + describe(received));
        const int read = av_read_frame(s.format, s.packet);
        if (read < 0) {
            s.flushed = true;
            avcodec_send_packet(s.codec, nullptr);
            continue;
        }
        if (s.packet->stream_index == s.stream) {
            if (incomplete(*s.packet, s.codec->codec_id)) {
                av_packet_unref(s.packet);
                return fail("a frame is damaged: the file holds only part of it");
            }
            const int sent = avcodec_send_packet(s.codec, s.packet);
            av_packet_unref(s.packet);
            if (sent < 0 && sent != AVERROR(EAGAIN))
                return fail("a frame cannot be decompressed: " + describe(sent));
        } else {
            av_packet_unref(s.packet);
        }
    }
}

} // namespace zel::media::module
