/*
 * Decodes a whole film and either writes it anew through a FilmWriter::State or hands its pictures
 * one by one to a callback. Both ways share Input, which owns the demuxer, decoders, resampler and
 * the one packet and frame that are reused throughout. Packets are read in file order, refused
 * when incomplete, sent to their decoder, and the decoder is emptied before the next packet. At
 * the end the decoders must be flushed before wholeFilm compares the count of pictures with what
 * the file states. Only then does convertFilm finish its target, so a source found to be cut off
 * yields an error instead.
 */
#include "media/AsfFile.h"
#include "media/FfmpegSupport.h"
#include "media/FrameRaster.h"
#include "media/ModuleParts.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <vector>

namespace zel::media::module {

namespace {

// Owns its codec context through a raw pointer, so it is passed by reference; a copy would free
// the context twice. A null codec means that the stream is not used, which is how convertFilm
// recognises a film without sound.
struct Decoder
{
    AVCodecContext* codec = nullptr;
    int stream = -1;
    ~Decoder() { avcodec_free_context(&codec); }
};

// Holds everything one reading pass needs, and like Decoder must not be copied. Its destructor
// copes with a half-opened input, since FFmpeg's free functions accept null pointers here. The
// decoders are freed after the body has closed the format, which works because a codec context
// keeps its own copy of the stream's parameters.
struct Input
{
    AVFormatContext* format = nullptr;
    Decoder video;
    Decoder audio;
    SwrContext* resampler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Kept between calls so that its memory is reused for each block of sound.
    std::vector<int16_t> samples;

    ~Input()
    {
        swr_free(&resampler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avformat_close_input(&format);
    }
};

// Asking for the codec makes FFmpeg pass over streams that it has no decoder for. On failure the
// decoder may be left with a stream number or a context that was never opened, so a caller that
// goes on must clear both.
Status openDecoder(AVFormatContext* format, AVMediaType type, Decoder& decoder)
{
    const AVCodec* codec = nullptr;
    decoder.stream = av_find_best_stream(format, type, -1, -1, &codec, 0);
    if (decoder.stream < 0 || !codec)
        return fail("no stream");
    decoder.codec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder.codec, format->streams[decoder.stream]->codecpar);
    // A picture that the decoder can only patch up is damage, not a picture of the film.
    decoder.codec->err_recognition |= AV_EF_EXPLODE;
    if (const int ready = avcodec_open2(decoder.codec, codec, nullptr); ready < 0)
        return fail("the decoder cannot start: " + describe(ready));
    return {};
}

// Pictures are required, sound is optional: without a usable sound stream the film opens as a
// silent one. Sound that can be decoded but not converted is an error, however.
Status openInput(const std::filesystem::path& path, Input& input, bool withSound)
{
    av_log_set_level(AV_LOG_QUIET);
    const int opened = openInputFile(&input.format, path);
    if (opened < 0)
        return fail("the film cannot be opened: " + describe(opened));
    if (const int found = avformat_find_stream_info(input.format, nullptr); found < 0)
        return fail("the film's streams cannot be read: " + describe(found));
    if (auto video = openDecoder(input.format, AVMEDIA_TYPE_VIDEO, input.video); !video)
        return fail("the file holds no film that can be decoded");
    if (withSound && openDecoder(input.format, AVMEDIA_TYPE_AUDIO, input.audio)) {
        AVCodecContext* codec = input.audio.codec;
        AVChannelLayout in = codec->ch_layout;
        // Some streams state only how many channels they have, not which ones. The usual layout
        // for that count is assumed, as swresample has to know both sides.
        if (in.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, in.nb_channels);
        AVChannelLayout out{};
        av_channel_layout_default(&out, in.nb_channels);
        // Rate and channel count stay as they are; only the sample format changes, to interleaved
        // 16-bit, and the channels take the default order for their count.
        if (swr_alloc_set_opts2(&input.resampler, &out, AV_SAMPLE_FMT_S16, codec->sample_rate, &in,
                codec->sample_fmt, codec->sample_rate, 0, nullptr)
                < 0
            || swr_init(input.resampler) < 0)
            return fail("the film's sound cannot be converted");
    } else {
        // Undoes what a failed openDecoder left behind. Later code tests this pointer and compares
        // packets with this stream number, and -1 matches no packet.
        avcodec_free_context(&input.audio.codec);
        input.audio.stream = -1;
    }
    return {};
}

// Zero means that the length is unknown; callers then leave the progress at 0 instead of dividing
// by it.
double secondsOf(const Input& input)
{
    return input.format->duration > 0 ? double(input.format->duration) / AV_TIME_BASE : 0;
}

// Whether an MPEG program stream ends inside a packet: the packets of its last pack are walked
// by their stated lengths, and one that runs past the end of the file was cut off. A stream
// that cannot be followed there is taken as whole.
bool mpegEndsInsidePacket(AVIOContext* bytes)
{
    const int64_t size = avio_size(bytes);
    if (size < 16)
        return false;
    // The last 64 KiB are enough to look for the last pack without reading the film again. The
    // minimum of 16 bytes above also keeps the size minus 4 below from wrapping around.
    const int64_t from = std::max<int64_t>(0, size - 65536);
    std::vector<uint8_t> tail(size_t(size - from));
    const int64_t was = avio_tell(bytes);
    avio_seek(bytes, from, SEEK_SET);
    const int read = avio_read(bytes, tail.data(), int(tail.size()));
    // The reader's position is put back before the result is examined, so every later return
    // leaves the stream where it was.
    avio_seek(bytes, was, SEEK_SET);
    if (read != int(tail.size()))
        return false;
    size_t at = tail.size();
    // Searches backwards for the last pack header, 00 00 01 BA. If there is none, `at` stays at
    // the end, the walk is skipped and the stream counts as whole.
    for (size_t look = tail.size() - 4; look-- > 0;)
        if (tail[look] == 0 && tail[look + 1] == 0 && tail[look + 2] == 1
            && tail[look + 3] == 0xBA) {
            at = look;
            break;
        }
    while (at + 6 <= tail.size()) {
        if (tail[at] != 0 || tail[at + 1] != 0 || tail[at + 2] != 1)
            return false;
        const uint8_t code = tail[at + 3];
        if (code == 0xB9)
            return false;
        if (code == 0xBA) {
            // MPEG-2 packs have 14 bytes and stuffing, MPEG-1 packs 12.
            const bool second = (tail[at + 4] & 0xC0) == 0x40;
            // The stuffing length is in the header's 14th byte, so the header has to be complete
            // before that byte is read.
            if (second && at + 14 > tail.size())
                return true;
            at += second ? 14 + (tail[at + 13] & 0x07) : 12;
            continue;
        }
        // Codes below 0xBB are not followed by a 16-bit length, so there is nothing to step over
        // by.
        if (code < 0xBB)
            return false;
        // The stated length counts from after its own two bytes, hence the 6 for start code,
        // stream number and length. Bytes 07 EC give 2028, a step of 2034, which with a 14-byte
        // pack header makes 2048. A cut packet carries `at` past the end.
        at += 6 + (size_t(tail[at + 4]) << 8 | tail[at + 5]);
    }
    return at != tail.size();
}

// A film whose header counts more pictures (or bytes) than it has is cut off, not shorter.
Status wholeFilm(const Input& input, int64_t decoded)
{
    const int64_t stated = input.format->streams[input.video.stream]->nb_frames;
    // Headers may count slightly too many, so about two percent and one picture may be absent. For
    // 1000 stated pictures the limit is 979: 978 decoded ones fail, 979 pass. A count of 0 means
    // that the container states none.
    if (stated > 0 && decoded < stated * 98 / 100 - 1)
        return fail("the film is cut off: it ends after " + std::to_string(decoded) + " of its "
            + std::to_string(stated) + " pictures");
    // The remaining checks look at the file's bytes rather than at the decoded pictures, so they
    // also find damage that costs few pictures.
    if (AVIOContext* bytes = input.format->pb) {
        const uint64_t statedBytes = statedAsfBytes(bytes);
        const int64_t size = avio_size(bytes);
        if (statedBytes > 0 && size >= 0 && uint64_t(size) < statedBytes)
            return fail("the film is cut off: it has " + std::to_string(size) + " of its "
                + std::to_string(statedBytes) + " bytes");
        if (const int64_t packet = damagedAsfPacket(bytes); packet >= 0)
            return fail("the film is damaged: its data packet at byte " + std::to_string(packet)
                + " is not whole");
        if (std::string_view(input.format->iformat->name) == "mpeg" && mpegEndsInsidePacket(bytes))
            return fail("the film is cut off: its last packet ends past the end of the file");
    }
    return ok();
}

} // namespace

// Sound is opened only when the encoding names an audio codec. `goOn` is called after each packet
// with a percentage that never falls and stays below 100; when it returns false, the conversion
// ends with an error and the target is not finished.
Status convertFilm(const std::filesystem::path& source, const std::filesystem::path& target,
    const FilmEncoding& encoding, const std::function<bool(int percent)>& goOn)
{
    Input input;
    if (auto opened = openInput(source, input, !encoding.audio.empty()); !opened)
        return opened;
    AVCodecContext* video = input.video.codec;
    const AVStream* videoStream = input.format->streams[input.video.stream];
    const AVRational guessed
        = av_guess_frame_rate(input.format, const_cast<AVStream*>(videoStream), nullptr);
    // Also the spacing of pictures that carry no time, so it needs a usable value even when FFmpeg
    // can guess no rate.
    const double sourceRate = guessed.num > 0 ? av_q2d(guessed) : 25;
    FilmEncoding chosen = encoding;
    if (chosen.framesPerSecond <= 0)
        chosen.framesPerSecond = sourceRate;
    AVCodecContext* audio = input.audio.codec;
    // Width and height count only as a pair; if either is missing, the source's size is used for
    // both.
    const bool sized = chosen.width > 0 && chosen.height > 0;
    auto created = createFilm(target, chosen, sized ? chosen.width : video->width,
        sized ? chosen.height : video->height, audio ? audio->sample_rate : 0,
        audio ? audio->ch_layout.nb_channels : 0);
    if (!created)
        return fail(created.error());
    FilmWriter::State& writer = **created;
    const double seconds = secondsOf(input);
    // Times are measured from the stream's start. Otherwise a stream that begins at 1.4 seconds
    // would ask for 36 copies of its first picture at 25 a second.
    const double start = videoStream->start_time != AV_NOPTS_VALUE
        ? double(videoStream->start_time) * av_q2d(videoStream->time_base)
        : 0;

    int64_t decoded = 0;
    double lastAt = -1;
    auto takeVideo = [&]() -> Status {
        while (avcodec_receive_frame(video, input.frame) == 0) {
            ++decoded;
            // A picture whose packet gave it no time (a raw stream states only its first ones)
            // follows the one before by a picture of the film's own rate; the time guessed from
            // the order of decoding lags by a picture and would leave a gap, filled by a repeat.
            const int64_t stamp = input.frame->best_effort_timestamp;
            const bool timed = input.frame->pts != AV_NOPTS_VALUE && stamp != AV_NOPTS_VALUE;
            // Serves an untimed picture with no usable predecessor: it is placed right after the
            // pictures already written, at 0 for the first.
            double at = writer.pictures() / chosen.framesPerSecond;
            if (timed)
                at = double(stamp) * av_q2d(videoStream->time_base) - start;
            else if (lastAt >= 0)
                at = lastAt + 1 / sourceRate;
            lastAt = at;
            // A film of another rate keeps its length: pictures are repeated or left out.
            const int64_t wanted
                = std::max<int64_t>(1, std::llround(at * chosen.framesPerSecond) + 1);
            while (writer.pictures() < wanted) {
                if (auto added = addFrame(writer, input.frame); !added)
                    return added;
            }
            av_frame_unref(input.frame);
        }
        return {};
    };
    // A null frame flushes the resampler: swr_convert then gets no input and returns what it still
    // holds.
    auto takeAudio = [&](const AVFrame* frame) -> Status {
        const int room = swr_get_out_samples(input.resampler, frame ? frame->nb_samples : 0) + 32;
        const int channels = audio->ch_layout.nb_channels;
        // The buffer is larger than the room told to swr_convert. If swr_get_out_samples answers
        // 1024 for stereo, the room is 1056 and the buffer holds (1056 + 64) * 2 = 2240 values.
        input.samples.resize(size_t(room + resamplerSlack) * size_t(channels));
        uint8_t* out[] = {reinterpret_cast<uint8_t*>(input.samples.data())};
        const int made = swr_convert(input.resampler, out, room,
            frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
            frame ? frame->nb_samples : 0);
        if (made < 0)
            return fail("the film's sound cannot be converted");
        // The result counts samples a channel, so the buffer is cut to that times the channels;
        // the spare room must not be written as sound.
        input.samples.resize(size_t(made) * size_t(channels));
        return writer.addSound(input.samples);
    };
    auto drainAudio = [&]() -> Status {
        while (avcodec_receive_frame(audio, input.frame) == 0) {
            auto taken = takeAudio(input.frame);
            av_frame_unref(input.frame);
            if (!taken)
                return taken;
        }
        return {};
    };

    int shown = -1;
    while (true) {
        const int read = av_read_frame(input.format, input.packet);
        // Only a proper end of file leads on to flushing; any other read error fails the
        // conversion.
        if (read == AVERROR_EOF)
            break;
        if (read < 0)
            return fail("the film cannot be read: " + describe(read));
        Status step;
        const int stream = input.packet->stream_index;
        // Checked before decoding, since a decoder might make a plausible picture or sound from
        // part of a packet.
        if ((stream == input.video.stream && incomplete(*input.packet, video->codec_id))
            || (audio && stream == input.audio.stream
                && incomplete(*input.packet, audio->codec_id)))
            step = fail("the film is damaged: a block of it is incomplete");
        else if (stream == input.video.stream) {
            if (const int sent = avcodec_send_packet(video, input.packet); sent < 0)
                step = fail("the film is damaged: " + describe(sent));
            else
                step = takeVideo();
        } else if (audio && stream == input.audio.stream) {
            if (const int sent = avcodec_send_packet(audio, input.packet); sent < 0)
                step = fail("the film's sound is damaged: " + describe(sent));
            else
                step = drainAudio();
        }
        if (seconds > 0 && input.packet->pts != AV_NOPTS_VALUE) {
            const double at
                = double(input.packet->pts) * av_q2d(input.format->streams[stream]->time_base);
            // Packets of different streams, and pictures stored out of order, carry times that
            // jump back. The last value as lower bound keeps the progress from falling, and 99 is
            // the most shown while work remains.
            shown = std::clamp(int(at * 100 / seconds), shown, 99);
        }
        // Released before the early returns, so that the packet is empty for the next read; `step`
        // holds its own message.
        av_packet_unref(input.packet);
        if (!step)
            return step;
        if (!goOn(std::max(shown, 0)))
            return fail("the conversion was stopped");
    }
    // A null packet tells the decoder that no more input comes, which releases the pictures it
    // held back for reordering. They must be taken before wholeFilm, or they would count as lost.
    avcodec_send_packet(video, nullptr);
    if (auto taken = takeVideo(); !taken)
        return taken;
    if (audio) {
        avcodec_send_packet(audio, nullptr);
        if (auto taken = drainAudio(); !taken)
            return taken;
        // The resampler comes last: it can only be emptied once the sound decoder has given its
        // final frames.
        if (auto flushed = takeAudio(nullptr); !flushed)
            return flushed;
    }
    if (auto whole = wholeFilm(input, decoded); !whole)
        return whole;
    return writer.finish();
}

// Sound is neither opened nor decoded. An error from `take` stops the reading and is returned as
// it is, so a caller can also use it to end early.
Status forEachPicture(const std::filesystem::path& path,
    const std::function<Status(Raster picture, int percent)>& take)
{
    Input input;
    if (auto opened = openInput(path, input, false); !opened)
        return opened;
    AVCodecContext* video = input.video.codec;
    const AVStream* stream = input.format->streams[input.video.stream];
    const double seconds = secondsOf(input);
    // Kept across pictures so that rgbOf can use it again, and freed at the single exit below;
    // errors therefore go through `outcome` instead of returning directly.
    SwsContext* scaler = nullptr;
    int64_t decoded = 0;
    auto give = [&]() -> Status {
        while (avcodec_receive_frame(video, input.frame) == 0) {
            ++decoded;
            const AVFrame& frame = *input.frame;
            auto picture = rgbOf(scaler, frame, SWS_BILINEAR);
            if (!picture)
                return fail(picture.error());
            int percent = 0;
            // Has to be worked out before the frame is released, as `frame` is only another name
            // for input.frame. A stamp of 5 seconds in a film of 20 gives 25.
            if (seconds > 0 && frame.best_effort_timestamp != AV_NOPTS_VALUE)
                percent = std::clamp(int(double(frame.best_effort_timestamp)
                                         * av_q2d(stream->time_base) * 100 / seconds),
                    0, 99);
            av_frame_unref(input.frame);
            if (auto taken = take(std::move(*picture), percent); !taken)
                return taken;
        }
        return {};
    };
    Status outcome;
    while (outcome && av_read_frame(input.format, input.packet) >= 0) {
        if (input.packet->stream_index == input.video.stream) {
            if (incomplete(*input.packet, video->codec_id))
                outcome = fail("the film is damaged: a block of it is incomplete");
            else if (const int sent = avcodec_send_packet(video, input.packet); sent < 0)
                outcome = fail("the film is damaged: " + describe(sent));
            else
                outcome = give();
        }
        av_packet_unref(input.packet);
    }
    // Flushing and the check for completeness make sense only after a pass without errors;
    // otherwise they would replace the first error with a later one.
    if (outcome) {
        avcodec_send_packet(video, nullptr);
        outcome = give();
    }
    if (outcome)
        outcome = wholeFilm(input, decoded);
    sws_freeContext(scaler);
    return outcome;
}

} // namespace zel::media::module
