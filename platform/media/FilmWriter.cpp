/*
 * Turns pictures and 16-bit sound into a film file through FFmpeg. createFilm builds the chain in
 * order (muxer, picture encoder, optional sound encoder, then the file and its header) and hands
 * out the writer once all of it has worked. After that addPicture and addFrame meet in
 * encodePicture, which scales into one reused frame, while addSound passes through a resampler and
 * a fifo that gathers samples into frames for the encoder. Both paths end in drain, which takes
 * the finished packets out of an encoder. finish has to come last, since it ends both encoders
 * before the file is closed.
 */
#include "media/FfmpegSupport.h"
#include "media/FrameRaster.h"
#include "media/ModuleParts.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <vector>

namespace zel::media::module {

namespace {

// The frame rate nearest to `wanted` that the encoder takes.
AVRational frameRateFor(const AVCodec* codec, double wanted)
{
    // The limit on numerator and denominator leaves room for rates such as 30000/1001, which comes
    // out exactly. A rate of 0 or less counts as 25.
    AVRational rate = av_d2q(wanted > 0 ? wanted : 25, 1001000);
    if (!codec->supported_framerates)
        return rate;
    // MPEG-1, for example, lists 30000/1001 but not 2997/100, so a wanted 29.97 becomes
    // 30000/1001.
    return codec->supported_framerates[av_find_nearest_q_idx(rate, codec->supported_framerates)];
}

} // namespace

// Filled in step by step by createFilm; the destructor copes with a writer that is only half
// built, so an early return there needs no cleaning up of its own.
struct FfmpegFilmWriter final : FilmWriter::State
{
    Status addPicture(const Raster& picture) override;
    int pictures() const override;
    Status addSound(std::span<const int16_t> samples) override;
    Status finish() override;

    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    // Both streams belong to `format` and go with it, so the destructor does not free them
    // separately.
    AVStream* videoStream = nullptr;
    // Stays null in a film without sound; addSound and finish go by that.
    AVCodecContext* audio = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVFrame* picture = av_frame_alloc();
    AVFrame* sound = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    int written = 0;
    int channels = 0; // of the encoder
    int inChannels = 0; // of the samples handed in
    int frameSize = 0;
    int64_t soundPts = 0;
    bool headerWritten = false;
    bool finished = false;

    ~FfmpegFilmWriter() override
    {
        // The file handle hangs on the format context, so it has to be closed before the context
        // is freed.
        if (format && format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        sws_freeContext(scaler);
        swr_free(&resampler);
        if (fifo)
            av_audio_fifo_free(fifo);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
    }

    // Called after each frame sent, because an encoder whose output is not collected soon refuses
    // further input. One frame in may give no packet or several.
    Status drain(AVCodecContext* codec, AVStream* stream)
    {
        return writeReadyPackets(format, codec, stream, packet, "the film");
    }

    Status encodePicture(
        const uint8_t* const* planes, const int* strides, int width, int height, AVPixelFormat kind)
    {
        // The scaler is kept while size and pixel format stay the same and is rebuilt when a
        // picture differs, so pictures of mixed sizes can follow one another.
        scaler = sws_getCachedContext(scaler, width, height, kind, video->width, video->height,
            video->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!scaler)
            return fail("the picture cannot be fitted to the film");
        // The encoder may still hold a reference to the previous picture's buffer. This gives the
        // frame a buffer of its own in that case; otherwise the scaling below would overwrite a
        // picture not yet encoded.
        if (av_frame_make_writable(picture) < 0)
            return fail("no memory for a picture");
        sws_scale(scaler, planes, strides, 0, height, picture->data, picture->linesize);
        // The time base is one picture long, so the running number is the time stamp: at 25 a
        // second, picture 50 is shown at 2 seconds. The number goes up even if the encoder then
        // refuses the picture.
        picture->pts = written++;
        if (const int sent = avcodec_send_frame(video, picture); sent < 0)
            return fail("the film cannot be encoded: " + describe(sent));
        return drain(video, videoStream);
    }

    Status encodeSound(int count)
    {
        if (Status sent
            = sendQueuedSamples(audio, sound, fifo, count, soundPts, "the film's sound");
            !sent)
            return sent;
        return drain(audio, audioStream);
    }

    // The sound arrives as interleaved 16-bit samples at `sourceRate` with `sourceChannels`.
    Status openSound(const FilmEncoding& encoding, int sourceRate, int sourceChannels)
    {
        const AVCodec* encoder = avcodec_find_encoder_by_name(encoding.audio.c_str());
        if (!encoder)
            return fail("no " + encoding.audio + " encoder is installed");
        const int rate = nearestSupportedRate(encoder, sourceRate);
        inChannels = sourceChannels;
        // More than two channels are mixed down to stereo by the resampler: with 6 in, `channels`
        // is 2, while `inChannels` stays 6 for counting the samples handed in.
        channels = std::min(sourceChannels, 2);
        audioStream = avformat_new_stream(format, nullptr);
        audio = avcodec_alloc_context3(encoder);
        audio->sample_rate = rate;
        audio->ch_layout = layoutOf(channels);
        audio->sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_S16;
        // One tick is one sample at the encoder's rate, which may differ from `sourceRate`.
        audio->time_base = AVRational{1, rate};
        if (encoding.audioBitRate > 0)
            audio->bit_rate = encoding.audioBitRate;
        // Containers of this kind keep the codec's headers once, up front, instead of in the
        // stream. The flag must be set before the encoder is opened.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (const int ready = avcodec_open2(audio, encoder, nullptr); ready < 0)
            return fail("the sound encoder cannot start: " + describe(ready));
        avcodec_parameters_from_context(audioStream->codecpar, audio);
        audioStream->time_base = audio->time_base;
        // Known only once the encoder is open. Encoders that accept frames of any length report 0,
        // and they get 1024 samples at a time.
        frameSize = audio->frame_size > 0 ? audio->frame_size : 1024;
        AVChannelLayout layout = layoutOf(channels);
        AVChannelLayout in = layoutOf(sourceChannels);
        if (swr_alloc_set_opts2(&resampler, &layout, audio->sample_fmt, rate, &in,
                AV_SAMPLE_FMT_S16, sourceRate, 0, nullptr)
                < 0
            || swr_init(resampler) < 0)
            return fail("the sound cannot be prepared for the encoder");
        // Holds samples already converted to the encoder's rate, format and channels. Two frames
        // are only the starting size; the fifo grows when more is written.
        fifo = av_audio_fifo_alloc(audio->sample_fmt, channels, frameSize * 2);
        return {};
    }
};

Result<std::unique_ptr<FilmWriter::State>> createFilm(const std::filesystem::path& path,
    const FilmEncoding& encoding, int width, int height, int soundRate, int soundChannels)
{
    // This level holds for FFmpeg as a whole, not just for this film. Errors reach the caller
    // through the returned Status or Result instead.
    av_log_set_level(AV_LOG_QUIET);
    auto state = std::make_unique<FfmpegFilmWriter>();
    FfmpegFilmWriter& s = *state;
    const AVCodec* encoder = avcodec_find_encoder_by_name(encoding.video.c_str());
    if (!encoder)
        return fail("no " + encoding.video + " encoder is installed");
    if (avformat_alloc_output_context2(&s.format, nullptr, encoding.muxer.c_str(), nullptr) < 0)
        return fail("no " + encoding.muxer + " muxer is installed");
    // An AVI places its sound by bytes, not by time: shifting every stream by the sound
    // encoder's lead-in would only move the second picture a place on, leaving an empty chunk
    // that players and readers count as a picture.
    if (encoding.muxer == "avi")
        s.format->avoid_negative_ts = AVFMT_AVOID_NEG_TS_DISABLED;
    s.videoStream = avformat_new_stream(s.format, nullptr);
    s.video = avcodec_alloc_context3(encoder);
    // Most encoders of films take even sizes only.
    s.video->width = std::max(2, width & ~1);
    // Odd sizes round down: 101 becomes 100, and 1 would become 0 but for the floor of 2.
    s.video->height = std::max(2, height & ~1);
    const AVRational rate = frameRateFor(encoder, encoding.framesPerSecond);
    s.video->time_base = av_inv_q(rate);
    s.video->framerate = rate;
    // Uncompressed pictures are kept as the bottom-up BGR of device-independent bitmaps.
    s.video->pix_fmt = encoder->id == AV_CODEC_ID_RAWVIDEO ? AV_PIX_FMT_BGR24
        : encoder->pix_fmts                                ? encoder->pix_fmts[0]
                                                           : AV_PIX_FMT_YUV420P;
    if (encoding.bitRate > 0)
        s.video->bit_rate = encoding.bitRate;
    if (encoding.keyDistance > 0)
        s.video->gop_size = encoding.keyDistance;
    if (encoding.quality > 0) {
        // A fixed quantiser scale: quality 100 is the finest, 2, and quality 1 the coarsest, 31.
        const int scale = 2 + (100 - std::clamp(encoding.quality, 1, 100)) * 29 / 99;
        // Without this flag the encoder would steer by bit rate and ignore the scale. Quality 50
        // gives 2 + 50 * 29 / 99 = 16 in whole numbers, which is then converted to FFmpeg's lambda
        // units.
        s.video->flags |= AV_CODEC_FLAG_QSCALE;
        s.video->global_quality = FF_QP2LAMBDA * scale;
    }
    if (s.video->pix_fmt == AV_PIX_FMT_YUVJ420P || s.video->pix_fmt == AV_PIX_FMT_YUVJ422P)
        s.video->color_range = AVCOL_RANGE_JPEG;
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        s.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int ready = avcodec_open2(s.video, encoder, nullptr); ready < 0)
        return fail("the " + encoding.video + " encoder refuses a " + std::to_string(width) + "x"
            + std::to_string(height) + " film of " + std::to_string(rate.num)
            + (rate.den == 1 ? "" : "/" + std::to_string(rate.den))
            + " pictures a second: " + describe(ready));
    // Copied after opening, because the encoder fills in its headers (extradata) only then and the
    // muxer needs them.
    avcodec_parameters_from_context(s.videoStream->codecpar, s.video);
    s.videoStream->time_base = s.video->time_base;
    if (!encoding.videoName.empty())
        av_dict_set(&s.videoStream->metadata, "title", encoding.videoName.c_str(), 0);
    // Format and size must be set before the buffer is requested, since they decide how large it
    // is.
    s.picture->format = s.video->pix_fmt;
    s.picture->width = s.video->width;
    s.picture->height = s.video->height;
    if (av_frame_get_buffer(s.picture, 0) < 0)
        return fail("no memory for a picture");
    // With a fixed quantiser the encoder reads the quality from each frame; the frame is reused,
    // so setting it once is enough.
    s.picture->quality = s.video->global_quality;
    // The sound stream has to exist before the header is written, as the header describes the
    // streams of the film. A film without a rate, channels or a named encoder gets pictures only.
    if (soundRate > 0 && soundChannels > 0 && !encoding.audio.empty()) {
        if (auto opened = s.openSound(encoding, soundRate, soundChannels); !opened)
            return fail(opened.error());
    }
    if (auto opened = openOutputFile(s.format, path, "the film"); !opened)
        return fail(opened.error());
    AVDictionary* muxing = nullptr;
    if (encoding.muxRate > 0)
        av_dict_set_int(&muxing, "muxrate", encoding.muxRate, 0);
    const int header = avformat_write_header(s.format, &muxing);
    // The muxer leaves behind options it did not recognise, so the dictionary is freed whether or
    // not the header was written.
    av_dict_free(&muxing);
    if (header < 0)
        return fail("the film's header cannot be written: " + describe(header));
    s.headerWritten = true;
    return std::unique_ptr<FilmWriter::State>(std::move(state));
}

int FfmpegFilmWriter::pictures() const
{
    return written;
}

Status FfmpegFilmWriter::addPicture(const Raster& picture)
{
    if (picture.kind() != PixelKind::Rgb8 && picture.kind() != PixelKind::Rgba8)
        return fail("a film is made of colour pictures");
    const AVPixelFormat kind
        = picture.kind() == PixelKind::Rgb8 ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_RGBA;
    // The padded copy need only live through this call: encodePicture scales it into the writer's
    // own frame before sending.
    const Frame padded = paddedFrame(picture.width(), picture.height(), kind);
    if (!padded)
        return fail("no memory for a picture");
    copyRows(picture, *padded);
    return encodePicture(padded->data, padded->linesize, picture.width(), picture.height(), kind);
}

// `film` must be an FfmpegFilmWriter and `opaque` an AVFrame; neither is checked. The frame goes
// to the scaler directly, in whatever pixel format it has, without the copy that addPicture makes.
Status addFrame(FilmWriter::State& film, const void* opaque)
{
    const auto* frame = static_cast<const AVFrame*>(opaque);
    return static_cast<FfmpegFilmWriter&>(film).encodePicture(
        frame->data, frame->linesize, frame->width, frame->height, AVPixelFormat(frame->format));
}

Status FfmpegFilmWriter::addSound(std::span<const int16_t> samples)
{
    FfmpegFilmWriter& s = *this;
    // Sound given to a film without a sound stream is dropped and counts as success.
    if (!s.audio)
        return {};
    // Samples per channel: 4410 values in 2 channels are 2205.
    const int count = int(samples.size() / size_t(s.inChannels));
    if (count == 0)
        return {};
    return queueAndEncode(s.resampler, s.fifo, s.channels, s.audio->sample_fmt, samples, count,
        s.frameSize, [&](int frame) { return s.encodeSound(frame); });
}

Status FfmpegFilmWriter::finish()
{
    FfmpegFilmWriter& s = *this;
    if (s.written == 0)
        return fail("the film has no pictures");
    // A null frame tells the encoder that no more will come, so that it releases the pictures it
    // was holding back. It accepts no further pictures afterwards.
    avcodec_send_frame(s.video, nullptr);
    if (auto drained = s.drain(s.video, s.videoStream); !drained)
        return drained;
    if (s.audio) {
        // What did not fill a whole frame is still waiting here. With 300 samples left and frames
        // of 1152, 852 samples of silence are added where the encoder insists on whole frames.
        if (const int rest = av_audio_fifo_size(s.fifo); rest > 0) {
            const bool shortLast = s.audio->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME
                || s.audio->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
            // An encoder that takes whole frames only has the last one completed with silence;
            // the others keep the sound's own length.
            if (!shortLast)
                queueSilence(s.fifo, s.channels, s.audio->sample_fmt, s.frameSize - rest);
            // The size is asked again because the silence may have raised it above `rest`.
            if (auto encoded = s.encodeSound(av_audio_fifo_size(s.fifo)); !encoded)
                return encoded;
        }
        avcodec_send_frame(s.audio, nullptr);
        if (auto drained = s.drain(s.audio, s.audioStream); !drained)
            return drained;
    }
    s.finished = true;
    return closeOutputFile(s.format, "the film");
}

} // namespace zel::media::module
