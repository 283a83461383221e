/*
 * Builds a PCM WAV file whose length is not known until the end. create() writes a header with a
 * data size of zero to hold the place, write() gathers samples in pending_ and passes them on in
 * blocks of at least 64 KB, and finish() writes the header again over the first one before it
 * commits the file. dataBytes_ links the steps: it counts the samples taken and becomes the size
 * in the final header.
 */
#include "audio/wav/WavWriter.h"

#include <bit>
#include <cstring>

namespace zel::audio {

namespace {

void putText(ByteBuffer& out, std::string_view text)
{
    append(out, asBytes(text));
}

constexpr size_t flushBytes = 1 << 16;
// RIFF sizes are 32-bit: a longer file is refused rather than written wrong.
constexpr uint64_t largestData = 0xFFFFFFFFull - WavWriter::headerBytes;

} // namespace

ByteBuffer wavHeader(int channels, int samplingRate, int bitsPerSample, uint64_t dataBytes)
{
    ByteBuffer header;
    // Bytes of one sample frame: 2 channels of 16 bits give 4, and 44100 Hz then gives 176400
    // bytes a second.
    const uint32_t blockAlign = uint32_t(channels * bitsPerSample / 8);
    putText(header, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 1000 bytes of samples give 1038.
    appendU32le(header, uint32_t(dataBytes + WavWriter::headerBytes - 8));
    putText(header, "WAVEfmt ");
    appendU32le(header, 18);
    appendU16le(header, 1); // PCM
    appendU16le(header, uint32_t(channels));
    appendU32le(header, uint32_t(samplingRate));
    appendU32le(header, uint32_t(samplingRate) * blockAlign);
    appendU16le(header, blockAlign);
    appendU16le(header, uint32_t(bitsPerSample));
    appendU16le(header, 0); // no extra format bytes
    putText(header, "data");
    appendU32le(header, uint32_t(dataBytes));
    return header;
}

WavWriter::WavWriter(AtomicFile file, int channels, int samplingRate)
    : file_(std::move(file))
    , channels_(channels)
    , samplingRate_(samplingRate)
{
}

Result<WavWriter> WavWriter::create(
    const std::filesystem::path& target, int channels, int samplingRate)
{
    if (channels < 1 || channels > 2)
        return fail("a WAV file of " + std::to_string(channels) + " channels is not written here");
    auto file = AtomicFile::create(target);
    if (!file)
        return fail(file.error());
    WavWriter writer(std::move(*file), channels, samplingRate);
    if (auto written = writer.file_.write(asBytes(wavHeader(channels, samplingRate, 16, 0)));
        !written)
        return fail(written.error());
    return writer;
}

Status WavWriter::write(std::span<const int16_t> samples)
{
    if (samples.empty())
        return ok(); // a frame that gave no samples, such as an encoder's tag
    const size_t start = pending_.size();
    pending_.resize(start + samples.size() * 2);
    std::byte* out = pending_.data() + start;
    // WAV samples are little-endian, so such a machine copies them as they are; others split each
    // sample, low byte first.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, samples.data(), samples.size() * 2);
    } else {
        for (const int16_t sample : samples) {
            const auto value = uint16_t(sample);
            *out++ = std::byte(value & 0xFF);
            *out++ = std::byte(value >> 8);
        }
    }
    dataBytes_ += samples.size() * 2;
    if (dataBytes_ > largestData)
        return fail("the sound is too long for a WAV file");
    return pending_.size() >= flushBytes ? flush() : ok();
}

Status WavWriter::flush()
{
    auto written = file_.write(asBytes(pending_));
    // Emptied even when the write failed, so the same bytes are not sent twice.
    pending_.clear();
    return written;
}

Status WavWriter::finish()
{
    // The samples still pending go out first, and commit() comes last, once the header holds the
    // real sizes.
    if (auto flushed = flush(); !flushed)
        return flushed;
    if (auto header
        = file_.writeAt(0, asBytes(wavHeader(channels_, samplingRate_, 16, dataBytes_)));
        !header)
        return header;
    return file_.commit();
}

} // namespace zel::audio
