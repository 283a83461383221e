// Layers I and II: bit allocation, scale factors and requantised subband samples.
#include "audio/mpeg/Decoder.h"

#include "audio/mpeg/LayerThree.h"
#include "audio/mpeg/Tables.h"
#include "base/BitReader.h"

#include <algorithm>
#include <cmath>

namespace zel::mpeg {

namespace {

// 2 x 2^(-i/3), and 0 for the unused index 63.
const std::array<float, 64>& scaleFactors()
{
    // Built on the first call and shared afterwards. Three index steps halve the factor: index 0
    // gives 2, index 3 gives 1 and index 6 gives 0.5. The loop stops before 63, which keeps the
    // zero it was initialised with.
    static const std::array<float, 64> table = [] {
        std::array<float, 64> values{};
        for (int index = 0; index < 63; ++index)
            values[size_t(index)] = float(2.0 * std::pow(2.0, -index / 3.0));
        return values;
    }();
    return table;
}

// Reads the 16-bit checksum that follows the header and checks it against the header's low 16
// bits and the `protectedBits` that follow the checksum.
bool checksumMatches(const Frame& frame, int protectedBits)
{
    if (!frame.header.hasChecksum)
        return true;
    BitReader in(frame.bytes);
    in.skip(16);
    Crc16 crc;
    crc.add(in.bits(16), 16);
    const uint32_t stored = in.bits(16);
    // The length need not be a multiple of 16: 94 protected bits go in as five steps of 16 and one
    // of 14.
    for (int done = 0; done < protectedBits;) {
        const int step = std::min(16, protectedBits - done);
        crc.add(in.bits(step), step);
        done += step;
    }
    return in.ok() && crc.value() == stored;
}

// The allocation table of a layer II frame: by sampling rate and bit rate per channel.
const AllocationTable& allocationFor(const FrameHeader& header)
{
    if (header.lowRates)
        return layerTwoAllocation[AllocationLowRate];
    // Stereo at 192 kbit/s gives 96 a channel, and so AllocationB at 44100 Hz but AllocationA at
    // 48000 Hz. Stereo at 64 gives 32, and so AllocationC, or AllocationD at 32000 Hz.
    const int perChannel = header.bitrate() / 1000 / header.channels();
    const int rate = header.samplingRate();
    if (perChannel <= 48)
        return layerTwoAllocation[rate == 32000 ? AllocationD : AllocationC];
    if (perChannel <= 80)
        return layerTwoAllocation[AllocationA];
    return layerTwoAllocation[rate == 48000 ? AllocationA : AllocationB];
}

// Looks a quantiser up by its number of levels. A count that no class has falls back to the last
// entry, so the reference is valid in either case.
const QuantisationClass& classOf(int levels)
{
    for (const QuantisationClass& candidate : quantisationClasses)
        if (candidate.levels == levels)
            return candidate;
    return quantisationClasses.back();
}

// The requantised value of a sample of `bits` bits: its top bit inverted and read as a fraction.
float fraction(uint32_t sample, int bits)
{
    // With 3 bits half is 4, so samples 0, 4 and 7 become -1, 0 and 0.75. bits must be at least 1,
    // or the shift count would be negative.
    const int half = 1 << (bits - 1);
    return float(int(sample) - half) / float(half);
}

} // namespace

// Reads allocations, scale factors and samples strictly in stream order, since the place of a
// field depends on the ones before it, and fills 12 slots of subbands_ for synthesize. On a
// checksum mismatch it returns before pcm grows.
void MpegAudioDecoder::decodeLayerOne(const Frame& frame, std::vector<int16_t>& pcm)
{
    const FrameHeader& header = frame.header;
    const int channels = header.channels();
    const int bound = std::min(header.intensityBound(), 32);
    BitReader in(frame.bytes);
    in.skip(header.hasChecksum ? 48 : 32);
    int allocation[2][32] = {};
    for (int subband = 0; subband < 32; ++subband)
        for (int channel = 0; channel < channels; ++channel) {
            // From the bound on, the stream holds one allocation for both channels. It is read for
            // channel 0 and copied here, which is why the channel loop must be the inner one.
            if (subband >= bound && channel == 1)
                allocation[1][subband] = allocation[0][subband];
            else
                allocation[channel][subband] = int(in.bits(4));
        }
    // Two channels with bound 4 give 4 * (8 + 28) = 144 bits. In mono the bound is 32, so the sum
    // is 4 * 32 = 128.
    const int allocationBits = 4 * (bound * channels + (32 - bound));
    if (!checksumMatches(frame, allocationBits))
        return;
    // An unallocated subband has no scale factor in the stream; reading one for it would shift all
    // later fields. The intensity subbands share samples but still have a factor for each channel.
    float scale[2][32] = {};
    for (int subband = 0; subband < 32; ++subband)
        for (int channel = 0; channel < channels; ++channel)
            if (allocation[channel][subband])
                scale[channel][subband] = scaleFactors()[in.bits(6)];
    for (int slot = 0; slot < 12; ++slot)
        for (int subband = 0; subband < 32; ++subband) {
            float shared = 0;
            for (int channel = 0; channel < channels; ++channel) {
                const int bits = allocation[channel][subband] + 1;
                float value = 0;
                if (allocation[channel][subband] == 0) {
                    value = 0;
                } else if (subband >= bound && channel == 1) {
                    value = shared; // the intensity subbands share one sample
                } else {
                    const uint32_t sample = in.bits(bits);
                    const float top = float((1 << bits) - 1);
                    // The levels lie evenly about zero: an allocation of 1 means 2 bits and top 3,
                    // so samples 0, 1 and 2 become -2/3, 0 and 2/3.
                    value = (float(sample) * 2.0f - top + 1.0f) / top;
                    // Kept before scaling, so that the other channel applies its own factor.
                    shared = value;
                }
                subbands_[channel][slot][subband] = value * scale[channel][subband];
            }
        }
    synthesize(subbands_, channels, 12, pcm);
}

// Works in the same order as layer I, but a table gives the field widths of the subbands, and 12
// granules of three samples make 36 slots. protectedBits grows while allocations and selections
// are read, because the number of selections depends on the allocations.
void MpegAudioDecoder::decodeLayerTwo(const Frame& frame, std::vector<int16_t>& pcm)
{
    const FrameHeader& header = frame.header;
    const int channels = header.channels();
    const AllocationTable& table = allocationFor(header);
    const int limit = table.subbands;
    const int bound = std::min(header.intensityBound(), limit);
    BitReader in(frame.bytes);
    in.skip(header.hasChecksum ? 48 : 32);
    int allocation[2][32] = {};
    int protectedBits = 0;
    for (int subband = 0; subband < limit; ++subband) {
        const int bits = table.rows[size_t(subband)].bits;
        for (int channel = 0; channel < channels; ++channel) {
            if (subband >= bound && channel == 1) {
                allocation[1][subband] = allocation[0][subband];
                continue;
            }
            allocation[channel][subband] = int(in.bits(bits));
            protectedBits += bits;
        }
    }
    int selection[2][32] = {};
    for (int subband = 0; subband < limit; ++subband)
        for (int channel = 0; channel < channels; ++channel)
            if (allocation[channel][subband]) {
                selection[channel][subband] = int(in.bits(2));
                protectedBits += 2;
            }
    if (!checksumMatches(frame, protectedBits))
        return;
    float scale[2][32][3] = {};
    for (int subband = 0; subband < limit; ++subband)
        for (int channel = 0; channel < channels; ++channel) {
            if (!allocation[channel][subband])
                continue;
            float* part = scale[channel][subband];
            auto next = [&] { return scaleFactors()[in.bits(6)]; };
            // part[0], part[1] and part[2] serve four granules each. Equal factors are stored
            // once: selection 2 reads 6 bits in place of 18, selections 1 and 3 read 12.
            switch (selection[channel][subband]) {
            case 0:
                part[0] = next();
                part[1] = next();
                part[2] = next();
                break;
            case 1:
                part[0] = part[1] = next();
                part[2] = next();
                break;
            case 2:
                part[0] = part[1] = part[2] = next();
                break;
            default:
                part[0] = next();
                part[1] = part[2] = next();
                break;
            }
        }
    for (int granule = 0; granule < 12; ++granule) {
        // Runs over all 32 subbands, beyond the table's limit too, because subbands_ still holds
        // values of earlier frames and synthesize reads the full width.
        for (int subband = 0; subband < 32; ++subband) {
            float shared[3] = {};
            for (int channel = 0; channel < channels; ++channel) {
                float* out[3] = {&subbands_[channel][granule * 3][subband],
                    &subbands_[channel][granule * 3 + 1][subband],
                    &subbands_[channel][granule * 3 + 2][subband]};
                const int index = subband < limit ? allocation[channel][subband] : 0;
                if (index == 0) {
                    *out[0] = *out[1] = *out[2] = 0;
                    continue;
                }
                float values[3];
                if (subband >= bound && channel == 1) {
                    std::copy(shared, shared + 3, values);
                } else {
                    const int levels = table.rows[size_t(subband)].levels[size_t(index)];
                    const QuantisationClass& kind = classOf(levels);
                    // Finds the smallest width that holds more than `levels` values: 3 levels need
                    // 2 bits, 5 need 3 and 9 need 4. Grouped samples need this, as their kind.bits
                    // is the width of the whole group.
                    int bitsPerSample = 1;
                    while ((1 << bitsPerSample) <= levels)
                        ++bitsPerSample;
                    uint32_t samples[3];
                    if (kind.grouped) {
                        // One code holds three samples as digits in base `levels`, the first
                        // sample lowest: with 3 levels, 14 gives 2, 1 and 1.
                        uint32_t code = in.bits(kind.bits);
                        for (uint32_t& sample : samples) {
                            sample = code % uint32_t(levels);
                            code /= uint32_t(levels);
                        }
                    } else {
                        for (uint32_t& sample : samples)
                            sample = in.bits(kind.bits);
                        bitsPerSample = kind.bits;
                    }
                    for (int index3 = 0; index3 < 3; ++index3)
                        values[index3]
                            = kind.c * (fraction(samples[index3], bitsPerSample) + kind.d);
                    std::copy(values, values + 3, shared);
                }
                for (int index3 = 0; index3 < 3; ++index3)
                    *out[index3] = values[index3] * scale[channel][subband][granule / 4];
            }
        }
    }
    synthesize(subbands_, channels, 36, pcm);
}

MpegAudioDecoder::MpegAudioDecoder(ChannelChoice choice, float scale)
    : choice_(choice)
    , filters_{SynthesisFilter(scale), SynthesisFilter(scale)}
{
}

// Defined here, where LayerThreeDecoder is a complete type, as deleting it through its smart
// pointer requires.
MpegAudioDecoder::~MpegAudioDecoder() = default;

int MpegAudioDecoder::outputChannels(int channels) const
{
    return channels == 2 && choice_ == ChannelChoice::Both ? 2 : 1;
}

// Layer III ends here too, with 18 slots a granule. Appends slots * 32 samples for each output to
// pcm, interleaved. outputs_ sets a floor on the number of outputs, so that a mono frame can fill
// two.
void MpegAudioDecoder::synthesize(
    const float (*values)[36][32], int channels, int slots, std::vector<int16_t>& pcm)
{
    const int computed = outputChannels(channels);
    const int outputs = std::max(computed, outputs_);
    // The channel that feeds each output; a down-mix feeds the one output from both.
    const bool mixed = channels == 2 && choice_ == ChannelChoice::Downmix;
    const int first = channels == 2 && choice_ == ChannelChoice::Right ? 1 : 0;
    const size_t start = pcm.size();
    pcm.resize(start + size_t(slots * 32 * outputs));
    // Taken after the resize, which may have moved the buffer.
    int16_t* out = pcm.data() + start;
    for (int slot = 0; slot < slots; ++slot) {
        for (int output = 0; output < computed; ++output) {
            std::array<float, 32> mix;
            const float* input = values[first + output][slot];
            if (mixed) {
                for (size_t subband = 0; subband < 32; ++subband)
                    mix[subband] = (values[0][slot][subband] + values[1][slot][subband]) * 0.5f;
                input = mix.data();
            }
            std::array<int16_t, 32> samples;
            filters_[size_t(output)].compute(std::span<const float, 32>(input, 32), samples);
            for (size_t index = 0; index < 32; ++index)
                out[index * size_t(outputs) + size_t(output)] = samples[index];
        }
        // A single channel in a stream of two outputs is heard on both.
        for (size_t index = 0; computed < outputs && index < 32; ++index)
            out[index * 2 + 1] = out[index * 2];
        out += 32 * outputs;
    }
}

// The layer III decoder is made at the first layer III frame and kept for those that follow, since
// its state passes from frame to frame.
void MpegAudioDecoder::decode(const Frame& frame, std::vector<int16_t>& pcm)
{
    if (frame.header.layer != 3)
        layerThree_.reset(); // a layer change forgets the reservoir and the overlap
    switch (frame.header.layer) {
    case 1:
        decodeLayerOne(frame, pcm);
        break;
    case 2:
        decodeLayerTwo(frame, pcm);
        break;
    default:
        if (!layerThree_)
            layerThree_ = std::make_unique<LayerThreeDecoder>();
        layerThree_->decode(frame, *this, pcm);
        break;
    }
}

} // namespace zel::mpeg
