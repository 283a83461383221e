#include "media/AsfFile.h"
#include "media/FfmpegSupport.h"
#include "media/ModuleParts.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/intreadwrite.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <string_view>
#include <vector>

namespace zel::media::module {

struct FfmpegSoundReader final : SoundReader::State
{
    int rate() const override;
    int channels() const override;
    int sourceRate() const override;
    int sourceChannels() const override;
    double seconds() const override;
    bool lengthIsStated() const override;
    std::string codec() const override;
    Result<std::span<const int16_t>> next() override;
    double position() const override;

    AVFormatContext* format = nullptr;
    AVCodecContext* codecContext = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int stream = -1;
    int outRate = 0;
    int outChannels = 0;
    bool drained = false;
    bool flushed = false;
    uint64_t delivered = 0; // frames of output
    // Where the last block that an AVI's index lists for the sound lies, and the furthest block
    // read; -1 when there is none.
    int64_t lastIndexed = -1;
    int64_t lastRead = -1;
    // Samples of the source that the packets read so far tell the decoder to drop.
    uint64_t dropped = 0;
    std::vector<int16_t> block;
    // Bytes read through the caller: the source and FFmpeg's reading context over it.
    std::unique_ptr<ByteSource> source;
    AVIOContext* io = nullptr;

    ~FfmpegSoundReader() override
    {
        swr_free(&resampler);
        avcodec_free_context(&codecContext);
        avformat_close_input(&format);
        if (io)
            av_freep(&io->buffer);
        avio_context_free(&io);
        av_packet_free(&packet);
        av_frame_free(&frame);
    }

    // Converts `input` (null to flush the resampler) into `block`.
    Status convert(const AVFrame* input)
    {
        const int inCount = input ? input->nb_samples : 0;
        const int room = swr_get_out_samples(resampler, inCount) + 32;
        block.resize(size_t(room + resamplerSlack) * size_t(outChannels));
        uint8_t* out[] = {reinterpret_cast<uint8_t*>(block.data())};
        const int made = swr_convert(resampler, out, room,
            input ? const_cast<const uint8_t**>(input->extended_data) : nullptr, inCount);
        if (made < 0)
            return fail("the sound cannot be converted: " + describe(made));
        block.resize(size_t(made) * size_t(outChannels));
        delivered += uint64_t(made);
        return {};
    }
};

namespace {

int readSource(void* opaque, uint8_t* buffer, int count)
{
    const int read = static_cast<ByteSource*>(opaque)->read(buffer, count);
    return read > 0 ? read : read == 0 ? AVERROR_EOF : AVERROR(EIO);
}

int64_t seekSource(void* opaque, int64_t offset, int whence)
{
    auto* source = static_cast<ByteSource*>(opaque);
    if (whence & AVSEEK_SIZE)
        return source->size();
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        return source->seek(offset);
    case SEEK_END:
        return source->seek(source->size() + offset);
    default:
        return -1;
    }
}

// The place of the last block that an AVI's index lists for each stream, as the file is opened and
// before anything is read. The index follows the blocks it lists, so a file cut short has none.
std::vector<int64_t> lastIndexedBlocks(AVFormatContext* format)
{
    std::vector<int64_t> last(format->nb_streams, -1);
    if (std::string_view(format->iformat->name) != "avi")
        return last;
    for (unsigned index = 0; index < format->nb_streams; ++index) {
        AVStream* stream = format->streams[index];
        const int count = avformat_index_get_entries_count(stream);
        if (const AVIndexEntry* entry
            = count > 0 ? avformat_index_get_entry(stream, count - 1) : nullptr)
            last[index] = entry->pos;
    }
    return last;
}

// The samples at the start and at the end of a packet's sound that its decoder drops.
uint64_t droppedSamples(const AVPacket& packet)
{
    size_t size = 0;
    const uint8_t* skip = av_packet_get_side_data(&packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
    if (!skip || size < 8)
        return 0;
    return uint64_t(AV_RL32(skip)) + AV_RL32(skip + 4);
}

} // namespace

std::string soundFormatOf(std::span<const uint8_t> head, std::span<const std::string_view> formats)
{
    // FFmpeg's probes read a little past the bytes they are given.
    std::vector<uint8_t> padded(head.begin(), head.end());
    padded.resize(head.size() + AVPROBE_PADDING_SIZE);
    AVProbeData probe{};
    probe.filename = "";
    probe.buf = padded.data();
    probe.buf_size = int(head.size());
    int score = 0;
    const AVInputFormat* found = av_probe_input_format3(&probe, 1, &score);
    if (!found || score < AVPROBE_SCORE_EXTENSION)
        return {};
    for (const std::string_view format : formats)
        if (format == found->name)
            return std::string(format);
    return {};
}

// Finds the sound stream of an opened container and readies its decoder and resampler.
Result<std::unique_ptr<SoundReader::State>> decodeFrom(
    std::unique_ptr<FfmpegSoundReader> state, int rate, int channels);

Result<std::unique_ptr<SoundReader::State>> openSound(
    ByteSource source, const std::string& format, int rate, int channels)
{
    av_log_set_level(AV_LOG_QUIET);
    const AVInputFormat* container = av_find_input_format(format.c_str());
    if (!container)
        return fail("FFmpeg reads no " + format + " files here");
    auto state = std::make_unique<FfmpegSoundReader>();
    state->source = std::make_unique<ByteSource>(std::move(source));
    constexpr int bufferBytes = 1 << 16;
    auto* buffer = static_cast<uint8_t*>(av_malloc(bufferBytes));
    state->io = avio_alloc_context(
        buffer, bufferBytes, 0, state->source.get(), readSource, nullptr, seekSource);
    if (!state->io) {
        av_free(buffer);
        return fail("no memory to read the sound");
    }
    state->format = avformat_alloc_context();
    state->format->pb = state->io;
    state->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (const int opened = avformat_open_input(&state->format, "", container, nullptr); opened < 0)
        return fail("the sound cannot be opened: " + describe(opened));
    return decodeFrom(std::move(state), rate, channels);
}

Result<std::unique_ptr<SoundReader::State>> openSound(
    const std::filesystem::path& path, int rate, int channels)
{
    av_log_set_level(AV_LOG_QUIET);
    auto state = std::make_unique<FfmpegSoundReader>();
    const int opened = openInputFile(&state->format, path);
    if (opened < 0)
        return fail("the sound cannot be opened: " + describe(opened));
    return decodeFrom(std::move(state), rate, channels);
}

Result<std::unique_ptr<SoundReader::State>> decodeFrom(
    std::unique_ptr<FfmpegSoundReader> state, int rate, int channels)
{
    std::vector<int64_t> indexed = lastIndexedBlocks(state->format);
    // A container whose header tells all is not read ahead: reading ahead would swallow the
    // error of a file that is cut off.
    const bool told = state->source && state->format->nb_streams == 1
        && state->format->streams[0]->codecpar->sample_rate > 0
        && state->format->streams[0]->codecpar->ch_layout.nb_channels > 0;
    if (!told)
        if (const int found = avformat_find_stream_info(state->format, nullptr); found < 0)
            return fail("the sound's streams cannot be read: " + describe(found));
    const AVCodec* decoder = nullptr;
    state->stream = av_find_best_stream(state->format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (state->stream < 0 || !decoder)
        return fail("the file holds no sound that can be decoded");
    if (size_t(state->stream) < indexed.size())
        state->lastIndexed = indexed[size_t(state->stream)];
    state->codecContext = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(
        state->codecContext, state->format->streams[state->stream]->codecpar);
    if (const int ready = avcodec_open2(state->codecContext, decoder, nullptr); ready < 0)
        return fail("the sound's decoder cannot start: " + describe(ready));
    if (state->codecContext->sample_rate <= 0 || state->codecContext->ch_layout.nb_channels <= 0)
        return fail("the sound names no sampling rate or channels");
    state->outRate = rate > 0 ? rate : state->codecContext->sample_rate;
    state->outChannels
        = channels > 0 ? channels : std::min(state->codecContext->ch_layout.nb_channels, 8);
    AVChannelLayout in = state->codecContext->ch_layout;
    if (in.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, in.nb_channels);
    AVChannelLayout out = layoutOf(state->outChannels);
    if (swr_alloc_set_opts2(&state->resampler, &out, AV_SAMPLE_FMT_S16, state->outRate, &in,
            state->codecContext->sample_fmt, state->codecContext->sample_rate, 0, nullptr)
            < 0
        || swr_init(state->resampler) < 0)
        return fail("the sound's samples cannot be converted");
    return std::unique_ptr<SoundReader::State>(std::move(state));
}

int FfmpegSoundReader::rate() const
{
    return outRate;
}
int FfmpegSoundReader::channels() const
{
    return outChannels;
}
int FfmpegSoundReader::sourceRate() const
{
    return codecContext->sample_rate;
}
int FfmpegSoundReader::sourceChannels() const
{
    return codecContext->ch_layout.nb_channels;
}
std::string FfmpegSoundReader::codec() const
{
    return avcodec_get_name(codecContext->codec_id);
}

double FfmpegSoundReader::seconds() const
{
    const AVStream* sound = format->streams[stream];
    double stated = 0;
    if (sound->duration > 0)
        stated = double(sound->duration) * av_q2d(sound->time_base);
    else if (format->duration > 0)
        stated = double(format->duration) / AV_TIME_BASE;
    // An MP3's length counts whole frames, the encoder's delay and padding in them too.
    return stated > 0 ? std::max(stated - double(dropped) / codecContext->sample_rate, 0.0) : 0;
}

bool FfmpegSoundReader::lengthIsStated() const
{
    // An AVI's header counts the blocks of its sound, and some writers count empty ones that keep
    // time with the pictures; the index lists only those that hold sound. A sound read to the last
    // block of its index is whole, whatever length the header gives.
    if (lastIndexed >= 0 && lastRead >= lastIndexed)
        return false;
    return seconds() > 0 && format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE;
}

double FfmpegSoundReader::position() const
{
    return double(delivered) / outRate;
}

Result<std::span<const int16_t>> FfmpegSoundReader::next()
{
    FfmpegSoundReader& s = *this;
    while (true) {
        const int received = avcodec_receive_frame(s.codecContext, s.frame);
        if (received == 0) {
            auto converted = s.convert(s.frame);
            av_frame_unref(s.frame);
            if (!converted)
                return fail(converted.error());
            if (!s.block.empty())
                return std::span<const int16_t>(s.block);
            continue;
        }
        if (received == AVERROR_EOF) {
            if (s.flushed)
                return std::span<const int16_t>();
            s.flushed = true;
            if (auto converted = s.convert(nullptr); !converted)
                return fail(converted.error());
            return std::span<const int16_t>(s.block);
        }
        if (received != AVERROR(EAGAIN))
            return fail("the sound is damaged: " + describe(received));
        if (s.drained)
            return std::span<const int16_t>();
        AVIOContext* bytes = s.format->pb;
        const int64_t before = bytes ? avio_tell(bytes) : -1;
        const int read = av_read_frame(s.format, s.packet);
        // Some readers answer the end of the file with a read error; at the very end of the
        // bytes that is the end of the sound, short of it the file is cut off.
        const bool atEnd = read < 0 && bytes && avio_feof(bytes) && before >= avio_size(bytes);
        if (read == AVERROR_EOF || atEnd) {
            // An ASF file states its size; the reader ends a cut one at its last whole packet.
            const bool asf = bytes && std::string_view(s.format->iformat->name) == "asf";
            const uint64_t statedBytes = asf ? statedAsfBytes(bytes) : 0;
            if (const int64_t size = bytes ? avio_size(bytes) : -1;
                statedBytes > 0 && size >= 0 && uint64_t(size) < statedBytes)
                return fail("the sound is cut off: it has " + std::to_string(size) + " of its "
                    + std::to_string(statedBytes) + " bytes");
            if (const int64_t packet = asf ? damagedAsfPacket(bytes) : -1; packet >= 0)
                return fail("the sound is damaged: its data packet at byte "
                    + std::to_string(packet) + " is not whole");
            s.drained = true;
            avcodec_send_packet(s.codecContext, nullptr);
            continue;
        }
        if (read < 0)
            return fail("the sound cannot be read: " + describe(read));
        if (s.packet->stream_index == s.stream) {
            if (incomplete(*s.packet, s.codecContext->codec_id)) {
                av_packet_unref(s.packet);
                return fail("the sound is damaged: a block of it is incomplete");
            }
            s.lastRead = std::max(s.lastRead, s.packet->pos);
            s.dropped += droppedSamples(*s.packet);
            const int sent = avcodec_send_packet(s.codecContext, s.packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                av_packet_unref(s.packet);
                return fail("the sound is damaged: " + describe(sent));
            }
        }
        av_packet_unref(s.packet);
    }
}

} // namespace zel::media::module
