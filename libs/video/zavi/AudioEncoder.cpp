// The layer I and II encoder: analysis filter bank, scale factors, bit allocation from the
// signal-to-mask ratios, quantisation and the frames of the standard.
#include "video/zavi/AudioEncoder.h"

#include "audio/mpeg/Frame.h"
#include "audio/mpeg/Tables.h"
#include "base/BitReader.h"
#include "base/SafeFile.h"
#include "video/zavi/Psychoacoustic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace zel::zavi {

namespace {

constexpr int outputRate = 44100;

// Steps of a third of an octave: index 0 is 2.0, index 3 is 1.0, index 6 is 0.5, so a higher index
// means a smaller factor. Comparisons of indices elsewhere run the opposite way to comparisons of
// loudness.
const std::array<double, 64>& scaleFactors()
{
    static const auto table = [] {
        std::array<double, 64> values{};
        for (int index = 0; index < 63; ++index)
            values[size_t(index)] = 2.0 * std::pow(2.0, -index / 3.0);
        values[63] = 1e-20; // no signal
        return values;
    }();
    return table;
}

// Finds the 4-bit header field by trying the indices 1 to 14 against the header's own rate table.
// Index 0 (free format) and 15 (forbidden) are left out, and -1 means no match. encodeAudio
// refuses such a rate before a FrameEncoder is built, so -1 does not reach a frame header.
int bitrateIndexOf(int layer, int kbps)
{
    for (int index = 1; index <= 14; ++index) {
        mpeg::FrameHeader header;
        header.layer = layer;
        header.bitrateIndex = index;
        if (header.bitrate() == kbps * 1000)
            return index;
    }
    return -1;
}

// The analysis window (the synthesis window / 32) and the matrixing coefficients.
struct FilterTables
{
    std::array<double, 512> window{};
    std::array<std::array<double, 64>, 32> matrix{};
    FilterTables()
    {
        // The window is rounded to whole multiples of 1/65536 before the division by 32, and the
        // cosines to nine decimals, so the results depend on these exact steps; changing the
        // rounding changes the coded samples slightly.
        for (size_t i = 0; i < 512; ++i)
            window[i] = std::round(double(mpeg::synthesisWindow[i]) * 65536) / 65536 / 32;
        for (size_t k = 0; k < 32; ++k)
            for (size_t i = 0; i < 64; ++i)
                matrix[k][i] = std::round(std::cos((2.0 * double(k) + 1) * (double(i) - 16)
                                              * std::numbers::pi / 64)
                                   * 1e9)
                    / 1e9;
    }
};

// Built on the first call and then shared by the filters of both channels; the tables are
// constant, the history of a channel lives in its AnalysisFilter.
const FilterTables& filterTables()
{
    static const FilterTables tables;
    return tables;
}

// Holds the last 512 samples of one channel, newest first. The state carries over from block to
// block and from frame to frame, so each channel needs its own object and its blocks must be given
// in time order without gaps.
class AnalysisFilter
{
public:
    // 32 new samples (scaled to -1..1), oldest first, into 32 subband samples.
    void run(const double* samples, double* subbands)
    {
        const FilterTables& tables = filterTables();
        // Moves the 480 newest samples 32 places towards the old end. The ranges overlap with the
        // destination behind the source, so the copy has to run backwards; a forward copy would
        // overwrite samples not yet moved.
        std::copy_backward(x_.begin(), x_.end() - 32, x_.end());
        for (int i = 0; i < 32; ++i)
            x_[size_t(31 - i)] = samples[i];
        // The 512 windowed samples are folded to 64 sums of 8 terms, spaced 64 apart, so the
        // matrixing below takes 32 x 64 products instead of 32 x 512.
        std::array<double, 64> y{};
        for (size_t i = 0; i < 64; ++i) {
            double sum = 0;
            for (size_t j = 0; j < 8; ++j)
                sum += tables.window[i + 64 * j] * x_[i + 64 * j];
            y[i] = sum;
        }
        for (size_t k = 0; k < 32; ++k) {
            double sum = 0;
            for (size_t i = 0; i < 64; ++i)
                sum += tables.matrix[k][i] * y[i];
            subbands[k] = sum;
        }
    }

private:
    std::array<double, 512> x_{};
};

// Searches from the smallest factor upwards for the first that is not below the peak, so that a
// sample divided by it stays within -1..1. A peak of 0.7 gives index 4 (0.794), since index 5
// (0.630) is too small. Silence gives 62; a peak above 2.0 gives 0, and quantise then clamps the
// excess.
int scaleFactorIndex(double largest)
{
    const auto& factors = scaleFactors();
    for (int index = 62; index >= 0; --index)
        if (factors[size_t(index)] >= largest)
            return index;
    return 0;
}

// Layer II: the scale factors sent for a subband from the classes of the differences of its
// three; digits 1 to 3 name a part's factor, 4 the largest of them.
constexpr std::array<std::array<int, 5>, 5> transmissionPatterns{{
    {0x123, 0x122, 0x122, 0x133, 0x123},
    {0x113, 0x111, 0x111, 0x444, 0x113},
    {0x111, 0x111, 0x111, 0x333, 0x113},
    {0x222, 0x222, 0x222, 0x333, 0x123},
    {0x123, 0x122, 0x122, 0x133, 0x123},
}};

// Sorts the difference of two neighbouring indices into five classes: -3 or less, -2 and -1, 0, 1
// and 2, 3 or more. A negative difference means that the later part is quieter, as indices grow
// when factors shrink.
int differenceClass(int difference)
{
    if (difference <= -3)
        return 0;
    if (difference < 0)
        return 1;
    if (difference == 0)
        return 2;
    if (difference < 3)
        return 3;
    return 4;
}

// The 2-bit code that tells the decoder which parts share a factor: 0 for three separate ones, 1
// when the first two parts share, 3 when the last two share, 2 when one serves all three.
// writeFrame sends its factors by the same code, so the two must agree.
int scfsiOf(int pattern)
{
    switch (pattern) {
    case 0x123:
        return 0;
    case 0x113:
        return 1;
    case 0x122:
    case 0x133:
        return 3;
    default:
        return 2;
    }
}

// Indexed by the code from scfsiOf; scaleBitsFor counts the bits of layer II scale factors with
// it.
constexpr std::array<int, 4> factorsSent{3, 2, 1, 2};

const mpeg::QuantisationClass& classWithLevels(int levels)
{
    for (const auto& each : mpeg::quantisationClasses)
        if (each.levels == levels)
            return each;
    return mpeg::quantisationClasses.back();
}

// The fewest bits whose range exceeds the number of levels: 3 levels give 2 bits, 7 give 3, and
// 65535 give 16.
int sampleBitsOf(int levels)
{
    int bits = 1;
    while ((1 << bits) <= levels)
        ++bits;
    return bits;
}

// The code of a sample x (about -1..1) on a quantiser of `levels` levels.
uint32_t quantise(double x, int levels)
{
    // For 3 levels, bits is 2, a is 0.75 and half is 2. Then x = -1 gives q = -1 and code 0, x = 0
    // gives q = -0.25 and code 1, x = 0.5 gives q = 0.125 and code 2. At x = 1 the sum is 3, which
    // the clamp brings back to 2, the highest valid code.
    const int bits = sampleBitsOf(levels);
    const double a = double(levels) / double(1 << bits);
    const double q = a * x + (a - 1);
    const int half = 1 << (bits - 1);
    const int code = int(std::floor(q * half)) + half;
    return uint32_t(std::clamp(code, 0, levels - 1));
}

// Sound to 44.1 kHz blocks: widened, upsampled by repeating and smoothed, channel by channel. The
// sound is coded over its own length, which may be longer or shorter than the film's pictures.
class InputStage
{
public:
    // Expects a source that checkSound has accepted: its rates divide 44100 exactly, which makes
    // the factor 1, 2 or 4. The source is held by reference and must outlive this object.
    InputStage(PcmSource& source, bool pad)
        : source_(source)
        , pad_(pad)
        , channels_(source.channels())
        , factor_(outputRate / source.samplingRate())
    {
    }

    // The next `count` frames of each channel (16-bit scale); false at the end.
    Result<bool> next(int count, std::array<std::vector<double>, 2>& out)
    {
        // Both frame lengths, 384 and 1152, divide evenly by 4, so a block always comes from a
        // whole number of source frames; 1152 at 11025 Hz needs 288.
        const int sourceFrames = count / factor_;
        std::vector<int16_t> samples;
        if (!ended_) {
            auto read = source_.read(sourceFrames);
            if (read) {
                samples = std::move(*read);
            } else if (!pad_) {
                return fail(read.error());
            } else {
                failed_ = true; // a failed read ends the sound
            }
            read_ += int64_t(samples.size()) / channels_;
            // A short read marks the end, and the source is not read again. The length is checked
            // here, once, because paddedTo_ must be known before the test for the last block
            // below.
            if (int(samples.size()) < sourceFrames * channels_) {
                ended_ = true;
                if (read_ == 0)
                    return fail("the sound is empty");
                if (auto whole = checkLength(); !whole)
                    return fail(whole.error());
            }
        }
        // After the end, silence up to the stated length when short reads are padded.
        const int64_t until = ended_ ? std::max(read_, paddedTo_) : read_;
        // Counts in source frames. At 22050 Hz in layer II a sound of 1000 frames is read as 576
        // and 424; the second block is still coded, since 576 is below 1000, and the third call
        // finds 1152 and returns false.
        if (coded_ >= until)
            return false;
        coded_ += sourceFrames;
        samples.resize(size_t(sourceFrames * channels_), 0); // silence for what is missing
        for (int channel = 0; channel < 2; ++channel) {
            std::vector<double>& block = out[size_t(channel)];
            block.assign(size_t(count), 0.0);
            // The second channel of a mono sound stays silent; the encoder does not look at it.
            if (channel >= channels_)
                continue;
            std::vector<double> upsampled(size_t(sourceFrames * factor_));
            for (int frame = 0; frame < sourceFrames; ++frame)
                for (int copy = 0; copy < factor_; ++copy)
                    upsampled[size_t(frame * factor_ + copy)]
                        = samples[size_t(frame * channels_ + channel)];
            if (factor_ > 1)
                smooth(upsampled, channel);
            std::copy(upsampled.begin(), upsampled.end(), block.begin());
        }
        return true;
    }

private:
    // A sound that ends well before the length its film states is cut off, unless short reads
    // are padded. A container's stated length is its longest stream's, rounded: a sound that falls
    // short of it by a frame's time is whole.
    Status checkLength()
    {
        // Called once, when the sound has ended. A shortfall of up to 2% of the stated length plus
        // a twentieth of a second is accepted: for 441000 frames at 44100 Hz that is 8820 + 2205 =
        // 11025 frames. With padding the shortfall is filled with silence whatever its size, but
        // after a failed read nothing is added beyond the frames already read.
        const int64_t stated = source_.frames();
        if (failed_ || (stated > read_ && source_.statesItsLength())) {
            const int64_t missing = stated - read_;
            const bool whole = !failed_ && missing <= stated / 50 + source_.samplingRate() / 20;
            if (pad_)
                paddedTo_ = failed_ ? read_ : stated;
            else if (!whole)
                return fail("the sound ends before the length that the film states");
        }
        return ok();
    }

    // Four passes of a short filter over the samples of one channel; each pass remembers the
    // samples before the block, so that blocks join without a click.
    void smooth(std::vector<double>& samples, int channel)
    {
        static constexpr std::array<double, 4> two{0.612626, 0.375311, 0, 0};
        static constexpr std::array<double, 4> four{0.516851, 0.267135, 0.138069, 0.071361};
        // The weights sum to a little less than 1, so a steady level comes out of the four passes
        // slightly lower, at about 95% for factor 2 and 97% for factor 4.
        const auto& weights = factor_ == 2 ? two : four;
        const int taps = factor_ == 2 ? 2 : 4;
        for (int pass = 0; pass < 4; ++pass) {
            auto& history = history_[size_t(channel)][size_t(pass)];
            // The filter reads the unfiltered input of its pass, so it needs a copy: samples is
            // overwritten as the loop goes on.
            std::vector<double> input = samples;
            for (size_t index = 0; index < samples.size(); ++index) {
                double sum = 0;
                for (int tap = 0; tap < taps; ++tap) {
                    const long at = long(index) - tap;
                    // Positions before the block come from the history, where entry 0 is the
                    // sample just before it: at = -1 reads entry 0 and at = -3 reads entry 2.
                    const double value = at >= 0 ? input[size_t(at)] : history[size_t(-at - 1)];
                    sum += weights[size_t(tap)] * value;
                }
                // Drops the fraction, so that each pass works on whole sample values. With factor
                // 2, a step from 0 to 1000 becomes 612 and then 987 in the first pass.
                samples[index] = std::trunc(sum);
            }
            // The last three input samples, newest first.
            for (size_t tap = 0; tap < 3; ++tap)
                history[tap] = input.size() > tap ? input[input.size() - 1 - tap] : 0;
        }
    }

    PcmSource& source_;
    bool pad_;
    int channels_;
    int factor_;
    int64_t read_ = 0; // source frames read
    int64_t coded_ = 0; // source frames handed on, silence included
    int64_t paddedTo_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    // By channel, pass and age. Each pass has a history of its own because its input is the output
    // of the pass before.
    std::array<std::array<std::array<double, 3>, 4>, 2> history_{};
};

class FrameEncoder
{
public:
    FrameEncoder(const AudioRequest& request, int channels)
        : layer_(request.layer)
        , channels_(channels)
        , jointStereo_(channels == 2 && request.jointStereo)
        , bitrateIndex_(bitrateIndexOf(request.layer, request.bitRate))
        , model_(request.layer)
    {
        samplesPerFrame_ = layer_ == 1 ? 384 : 1152;
        const int bitsPerSlot = layer_ == 1 ? 32 : 8;
        bitsPerSlot_ = bitsPerSlot;
        const double slots
            = samplesPerFrame_ / 44.1 * request.bitRate / bitsPerSlot; // average slots a frame
        // The average is seldom whole: layer II at 128 kbit/s needs about 417.96 slots a frame.
        // The whole part is the length of an unpadded frame, and encode adds one slot often enough
        // to make up the fraction.
        whole_ = int(slots);
        fraction_ = slots - whole_;
        slotLag_ = -fraction_;
        if (layer_ == 2) {
            // The table follows from the rate per channel: 128 kbit/s is 64 a channel in stereo
            // and takes table A, but 128 in mono and takes table B. The table also sets how many
            // subbands are coded at all.
            const int perChannel = request.bitRate / channels_;
            const auto index = perChannel <= 48 ? mpeg::AllocationC
                : perChannel <= 80              ? mpeg::AllocationA
                                                : mpeg::AllocationB;
            table_ = &mpeg::layerTwoAllocation[size_t(index)];
            limit_ = table_->subbands;
        }
        for (auto& buffer : psychoInput_)
            buffer.assign(448, 0.0);
    }

    int samplesPerFrame() const { return samplesPerFrame_; }
    ByteBuffer encode(const std::array<std::vector<double>, 2>& input);

private:
    int allocationBits(int subband) const
    {
        return layer_ == 1 ? 4 : table_->rows[size_t(subband)].bits;
    }
    int maxAllocation(int subband) const
    {
        return layer_ == 1 ? 14 : (1 << table_->rows[size_t(subband)].bits) - 1;
    }
    int levelsOf(int subband, int allocation) const
    {
        if (layer_ == 1)
            return (1 << (allocation + 1)) - 1;
        return table_->rows[size_t(subband)].levels[size_t(allocation)];
    }
    double snrOf(int subband, int allocation) const
    {
        return allocation == 0 ? 0.0 : classWithLevels(levelsOf(subband, allocation)).snr;
    }
    int sampleBitsFor(int subband, int allocation) const
    {
        if (allocation == 0)
            return 0;
        if (layer_ == 1)
            return 12 * (allocation + 1);
        const auto& kind = classWithLevels(levelsOf(subband, allocation));
        return kind.grouped ? 12 * kind.bits : 36 * kind.bits;
    }
    // Layer II adds the 2-bit selection code to the factors themselves, from 8 bits for one factor
    // to 20 for three. The result depends on scfsi_, so chooseScaleFactors must have run for this
    // frame.
    int scaleBitsFor(int channel, int subband) const
    {
        if (layer_ == 1)
            return 6;
        return 2 + 6 * factorsSent[size_t(scfsi_[size_t(channel)][size_t(subband)])];
    }
    // Subbands from the bound upwards are coded jointly and carry one allocation field for both
    // channels.
    int fieldBits(int bound) const
    {
        int bits = 0;
        for (int subband = 0; subband < limit_; ++subband)
            bits += allocationBits(subband) * (subband < bound ? channels_ : 1);
        return bits;
    }
    int bitsWithoutNoise(int bound) const;
    void allocate(int available, int bound);
    void chooseScaleFactors();
    void writeFrame(BitWriter& out, int padding, int bound, int mode, int extension);

    int layer_;
    int channels_;
    bool jointStereo_;
    int bitrateIndex_;
    PsychoacousticModel model_;
    int samplesPerFrame_ = 1152;
    int bitsPerSlot_ = 8;
    int whole_ = 0;
    double fraction_ = 0;
    // Running balance of the slots owed by unpadded frames, changed by encode.
    double slotLag_ = 0;
    // Stays null in layer I; the helpers above test the layer before they use it.
    const mpeg::AllocationTable* table_ = nullptr;
    int limit_ = 32;
    std::array<AnalysisFilter, 2> filters_;
    std::array<std::vector<double>, 2> psychoInput_; // layer I: 64 carried + 384 new
    // Subband samples [channel][part][sample][subband]; channel 2 holds the joint samples.
    double samples_[3][3][12][32] = {};
    // Scale factor indices [channel][part][subband]. The parts of one subband lie 32 entries
    // apart, which chooseScaleFactors and writeFrame use to step from part to part.
    int factorIndex_[3][3][32] = {};
    std::array<std::array<int, 32>, 2> scfsi_{};
    // Signal-to-mask ratio of each subband, renewed for each frame before any bits are counted.
    std::array<std::array<double, 32>, 2> smr_{};
    std::array<std::array<int, 32>, 2> allocation_{};
};

void FrameEncoder::chooseScaleFactors()
{
    const int parts = layer_ == 1 ? 1 : 3;
    const int sets = jointStereo_ ? 3 : channels_;
    for (int channel = 0; channel < sets; ++channel)
        for (int part = 0; part < parts; ++part)
            for (int subband = 0; subband < 32; ++subband) {
                double largest = 0;
                for (int sample = 0; sample < 12; ++sample)
                    largest = std::max(largest, std::abs(samples_[channel][part][sample][subband]));
                factorIndex_[channel][part][subband]
                    = layer_ == 2 && subband >= limit_ ? 63 : scaleFactorIndex(largest);
            }
    if (layer_ == 1)
        return;
    for (int channel = 0; channel < sets; ++channel)
        for (int subband = 0; subband < limit_; ++subband) {
            // The indices are overwritten by the pattern below, so the original three are kept in
            // s for the choice and the lookups.
            int* index = &factorIndex_[channel][0][subband];
            int s[3] = {factorIndex_[channel][0][subband], factorIndex_[channel][1][subband],
                factorIndex_[channel][2][subband]};
            // For indices 10, 12 and 20 the differences -2 and -8 are classes 1 and 0, which gives
            // 0x113: the parts use 10, 10 and 20 and two factors are sent. In each pattern a
            // shared factor is at least as large as the one a part needed itself, so samples still
            // fit after the division.
            const int pattern = transmissionPatterns[size_t(differenceClass(s[0] - s[1]))]
                                                    [size_t(differenceClass(s[1] - s[2]))];
            // The smallest index is the largest factor.
            const int largest = std::min({s[0], s[1], s[2]});
            for (int part = 0; part < 3; ++part) {
                const int digit = (pattern >> (4 * (2 - part))) & 0xF;
                index[part * 32] = digit == 4 ? largest : s[digit - 1];
            }
            // Set 2, the joint samples, has no selection code of its own: the frame carries the
            // factors of the two real channels, and those of the joint set serve only for
            // quantising.
            if (channel < 2)
                scfsi_[size_t(channel)][size_t(subband)] = scfsiOf(pattern);
        }
}

// Counts the bits the frame would need if each subband got the smallest allocation whose
// signal-to-noise ratio reaches its signal-to-mask ratio, or the highest one when none does. It
// changes nothing, so encode can try several bounds with it before it allocates.
int FrameEncoder::bitsWithoutNoise(int bound) const
{
    int bits = 32 + fieldBits(bound);
    for (int subband = 0; subband < limit_; ++subband) {
        int need[2] = {0, 0};
        for (int channel = 0; channel < channels_; ++channel) {
            const double smr = smr_[size_t(channel)][size_t(subband)];
            int allocation = 0;
            while (allocation < maxAllocation(subband) && snrOf(subband, allocation) - smr < 0)
                ++allocation;
            need[channel] = allocation;
        }
        // A joint subband sends its samples once, at the finer of the two allocations, but scale
        // factors for both channels.
        if (channels_ == 2 && subband >= bound) {
            const int shared = std::max(need[0], need[1]);
            if (shared)
                bits += sampleBitsFor(subband, shared) + scaleBitsFor(0, subband)
                    + scaleBitsFor(1, subband);
            continue;
        }
        for (int channel = 0; channel < channels_; ++channel)
            if (need[channel])
                bits += sampleBitsFor(subband, need[channel]) + scaleBitsFor(channel, subband);
    }
    return bits;
}

void FrameEncoder::allocate(int available, int bound)
{
    // The 32 bits are the frame header. What remains after the allocation fields is shared out
    // greedily: each round gives one more step to the subband with the worst mask-to-noise ratio.
    int left = available - 32 - fieldBits(bound);
    double mnr[2][32] = {};
    bool finished[2][32] = {};
    for (int channel = 0; channel < 2; ++channel)
        for (int subband = 0; subband < 32; ++subband) {
            allocation_[size_t(channel)][size_t(subband)] = 0;
            // The second channel of a joint subband takes no part in the search; its allocation is
            // copied from the first channel.
            const bool joint = channels_ == 2 && subband >= bound && channel == 1;
            finished[channel][subband] = channel >= channels_ || subband >= limit_ || joint;
            double smr = smr_[size_t(channel)][size_t(subband)];
            if (channels_ == 2 && subband >= bound)
                smr = std::max(smr_[0][size_t(subband)], smr_[1][size_t(subband)]);
            mnr[channel][subband] = -smr;
        }
    while (true) {
        int bestChannel = -1;
        int bestSubband = -1;
        for (int subband = 0; subband < limit_; ++subband)
            for (int channel = 0; channel < channels_; ++channel)
                if (!finished[channel][subband]
                    && (bestChannel < 0 || mnr[channel][subband] < mnr[bestChannel][bestSubband])) {
                    bestChannel = channel;
                    bestSubband = subband;
                }
        if (bestChannel < 0)
            break;
        const int channel = bestChannel;
        const int subband = bestSubband;
        const bool joint = channels_ == 2 && subband >= bound;
        const int current = allocation_[size_t(channel)][size_t(subband)];
        const int next = current + 1;
        int cost = sampleBitsFor(subband, next) - sampleBitsFor(subband, current);
        if (current == 0)
            cost += joint ? scaleBitsFor(0, subband) + scaleBitsFor(1, subband)
                          : scaleBitsFor(channel, subband);
        // A step that does not fit closes this subband alone, as a cheaper step elsewhere may
        // still fit. Each round raises an allocation or closes a subband, so the loop ends.
        if (cost > left) {
            finished[channel][subband] = true;
            continue;
        }
        left -= cost;
        allocation_[size_t(channel)][size_t(subband)] = next;
        // writeFrame tests the allocation of both channels before it sends scale factors, so the
        // second one must be set as well.
        if (joint)
            allocation_[1][size_t(subband)] = next;
        const double smr = joint ? std::max(smr_[0][size_t(subband)], smr_[1][size_t(subband)])
                                 : smr_[size_t(channel)][size_t(subband)];
        mnr[channel][subband] = snrOf(subband, next) - smr;
        if (next == maxAllocation(subband))
            finished[channel][subband] = true;
    }
}

// Writes the fields in the fixed order of the standard: header, allocations, selection codes,
// scale factors, samples. What is written here must match the bits counted by fieldBits,
// scaleBitsFor and sampleBitsFor, otherwise the frame outgrows its length.
void FrameEncoder::writeFrame(BitWriter& out, int padding, int bound, int mode, int extension)
{
    out.bits(0xFFF, 12);
    out.bit(true); // MPEG-1
    out.bits(uint32_t(4 - layer_), 2);
    out.bit(true); // no checksum
    out.bits(uint32_t(bitrateIndex_), 4);
    out.bits(0, 2); // 44.1 kHz
    out.bit(padding != 0);
    out.bit(false);
    out.bits(uint32_t(mode), 2);
    out.bits(uint32_t(extension), 2);
    out.bits(0, 2); // copyright, original
    out.bits(0, 2); // emphasis
    for (int subband = 0; subband < limit_; ++subband)
        for (int channel = 0; channel < (subband < bound ? channels_ : 1); ++channel)
            out.bits(
                uint32_t(allocation_[size_t(channel)][size_t(subband)]), allocationBits(subband));
    const int parts = layer_ == 1 ? 1 : 3;
    if (layer_ == 2)
        for (int subband = 0; subband < limit_; ++subband)
            for (int channel = 0; channel < channels_; ++channel)
                if (allocation_[size_t(channel)][size_t(subband)])
                    out.bits(uint32_t(scfsi_[size_t(channel)][size_t(subband)]), 2);
    for (int subband = 0; subband < limit_; ++subband)
        for (int channel = 0; channel < channels_; ++channel) {
            if (!allocation_[size_t(channel)][size_t(subband)])
                continue;
            if (layer_ == 1) {
                out.bits(uint32_t(factorIndex_[channel][0][subband]), 6);
                continue;
            }
            const int* index = &factorIndex_[channel][0][subband];
            // Sends one factor for each run of parts that share it: code 1 takes parts 0 and 2, as
            // part 1 repeats part 0, and code 3 takes parts 0 and 1, as part 2 repeats part 1.
            switch (scfsi_[size_t(channel)][size_t(subband)]) {
            case 0:
                for (int part = 0; part < 3; ++part)
                    out.bits(uint32_t(index[part * 32]), 6);
                break;
            case 1:
                out.bits(uint32_t(index[0]), 6);
                out.bits(uint32_t(index[64]), 6);
                break;
            case 2:
                out.bits(uint32_t(index[0]), 6);
                break;
            default:
                out.bits(uint32_t(index[0]), 6);
                out.bits(uint32_t(index[32]), 6);
                break;
            }
        }
    const auto& factors = scaleFactors();
    const int groups = layer_ == 1 ? 12 : 4;
    const int perGroup = layer_ == 1 ? 1 : 3;
    for (int part = 0; part < parts; ++part)
        for (int group = 0; group < groups; ++group)
            for (int subband = 0; subband < limit_; ++subband)
                for (int channel = 0; channel < (subband < bound ? channels_ : 1); ++channel) {
                    const int allocation = allocation_[size_t(channel)][size_t(subband)];
                    if (!allocation)
                        continue;
                    const bool joint = channels_ == 2 && subband >= bound;
                    // Joint subbands send the averaged samples, normalised by their own factor.
                    // The decoder scales them with the factor of each channel, which keeps the
                    // loudness of the two sides apart.
                    const int source = joint ? 2 : channel;
                    const int levels = levelsOf(subband, allocation);
                    const double factor = factors[size_t(factorIndex_[source][part][subband])];
                    uint32_t codes[3] = {};
                    for (int each = 0; each < perGroup; ++each) {
                        const double x
                            = samples_[source][part][group * perGroup + each][subband] / factor;
                        codes[each] = quantise(x, levels);
                    }
                    if (layer_ == 1) {
                        out.bits(codes[0], allocation + 1);
                        continue;
                    }
                    const auto& kind = classWithLevels(levels);
                    if (kind.grouped) {
                        // The three codes become the digits of one number in base `levels`, the
                        // first the lowest: with 3 levels, codes 2, 1 and 0 give 2 + 3 = 5, and
                        // the largest value is 26.
                        const uint32_t l = uint32_t(levels);
                        out.bits(codes[0] + l * codes[1] + l * l * codes[2], kind.bits);
                    } else {
                        for (const uint32_t code : codes)
                            out.bits(code, kind.bits);
                    }
                }
}

ByteBuffer FrameEncoder::encode(const std::array<std::vector<double>, 2>& input)
{
    int padding = 0;
    // Adds a slot when the balance has fallen far enough. With a fraction of 0.49 it starts at
    // -0.49, which is above -0.51, so the first frame is unpadded and leaves -0.98; the second is
    // padded and brings it back to -0.47. Padded and plain frames then roughly alternate.
    if (fraction_ - 1 >= slotLag_) {
        padding = 1;
        slotLag_ += 1 - fraction_;
    } else {
        slotLag_ -= fraction_;
    }
    const int available = (whole_ + padding) * bitsPerSlot_;

    const int blocks = samplesPerFrame_ / 32;
    for (int block = 0; block < blocks; ++block)
        for (int channel = 0; channel < channels_; ++channel) {
            double scaled[32];
            for (int index = 0; index < 32; ++index)
                scaled[index] = input[size_t(channel)][size_t(block * 32 + index)] / 32768.0;
            filters_[size_t(channel)].run(scaled, samples_[channel][block / 12][block % 12]);
        }
    if (jointStereo_)
        for (int part = 0; part < 3; ++part)
            for (int sample = 0; sample < 12; ++sample)
                for (int subband = 0; subband < 32; ++subband)
                    samples_[2][part][sample][subband]
                        = (samples_[0][part][sample][subband] + samples_[1][part][sample][subband])
                        / 2;
    chooseScaleFactors();

    for (int channel = 0; channel < channels_; ++channel) {
        const double* analysis = input[size_t(channel)].data();
        if (layer_ == 1) {
            std::vector<double>& buffer = psychoInput_[size_t(channel)];
            // The last 64 samples of the previous frame move to the front and the 384 new ones
            // follow. For the first frame the carried samples are the zeros set in the
            // constructor.
            std::copy(buffer.begin() + 384, buffer.end(), buffer.begin());
            std::copy(analysis, analysis + 384, buffer.begin() + 64);
            analysis = buffer.data();
        }
        smr_[size_t(channel)] = model_.signalToMask(analysis, channel);
    }

    int mode = channels_ == 1 ? 3 : 0;
    int extension = 0;
    int bound = limit_;
    // Joint coding is used just for frames whose noise cannot be kept under the mask with separate
    // channels. It starts with the bound at 16 and lowers it by 4 until the frame fits. Extension
    // 0, bound 4, is taken even when the bits still fall short, and allocate then spends what
    // there is.
    if (jointStereo_ && bitsWithoutNoise(limit_) > available) {
        mode = 1;
        for (extension = 3; extension >= 0; --extension) {
            bound = std::min(4 * extension + 4, limit_);
            if (extension == 0 || bitsWithoutNoise(bound) <= available)
                break;
        }
    }
    allocate(available, bound);
    BitWriter out;
    writeFrame(out, padding, bound, mode, extension);
    // Bits that no allocation could use are filled with zeros, since the next frame must begin
    // exactly where the header's bit rate and padding bit say.
    while (int(out.bitCount()) < available)
        out.bits(0, std::min(32, available - int(out.bitCount())));
    return out.take();
}

} // namespace

bool isAudioBitrateAllowed(int layer, int kbps)
{
    return (layer == 1 || layer == 2) && bitrateIndexOf(layer, kbps) > 0;
}

// Must pass before an InputStage is built: the listed rates are those that 44100 is a whole
// multiple of, and two channels are the most that the encoder has room for.
Status checkSound(const PcmSource& source)
{
    if (!source.isPcm())
        return fail("Input avi audio must be PCM!");
    const int rate = source.samplingRate();
    if (rate != 11025 && rate != 22050 && rate != 44100)
        return fail("Samples / seconde: " + std::to_string(rate)
            + "\nInput avi audio sample rate must = 11.025, 22.05, or 44.1 kHz!");
    const int bits = source.bitsPerSample();
    if (bits != 8 && bits != 16)
        return fail(
            "Bits / sample: " + std::to_string(bits) + "\nInput avi audio must = 8 or 16 bits!");
    if (source.channels() < 1 || source.channels() > 2)
        return fail("Channels: " + std::to_string(source.channels())
            + "\nInput avi audio must be mono or stereo!");
    return {};
}

Result<AudioOutcome> encodeAudio(PcmSource& source, const AudioRequest& request,
    const std::filesystem::path& target, const std::function<bool()>& stop)
{
    if (auto usable = checkSound(source); !usable)
        return fail(usable.error());
    if (!isAudioBitrateAllowed(request.layer, request.bitRate))
        return fail("the audio bit rate is not one of the layer's");
    // The file is created after the checks, so a refused request does not touch the target. The
    // later error returns, a stop included, leave before the commit, and the target is then not
    // replaced.
    auto file = AtomicFile::create(target);
    if (!file)
        return fail(file.error());
    FrameEncoder encoder(request, source.channels());
    InputStage input(source, request.padShortReads);
    std::array<std::vector<double>, 2> block;
    AudioOutcome outcome;
    while (true) {
        if (stop && stop())
            return fail("the conversion was stopped");
        // The block is refilled in full on each call, with silence at the end of the sound, so the
        // encoder gets whole frames.
        auto more = input.next(encoder.samplesPerFrame(), block);
        if (!more)
            return fail(more.error());
        if (!*more)
            break;
        const ByteBuffer frame = encoder.encode(block);
        if (auto written = file->write(asBytes(frame)); !written)
            return fail(written.error());
        ++outcome.frames;
    }
    if (auto committed = file->commit(AtomicFile::Durability::Unsynced); !committed)
        return fail(committed.error());
    return outcome;
}

} // namespace zel::zavi
