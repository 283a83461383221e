/*
 * Codes and decodes JPEG-LS samples line by line. Coder::create() checks the parameters and
 * derives the tables, and startScan() resets the adaptive state. The line functions then take each
 * sample from its neighbours' gradients into either regular coding or a run. Encoder and decoder
 * keep the same contexts and must update them with the same values in the same order, or every
 * later sample of the scan is misread. BitInput and BitOutput carry the codes and handle the 7-bit
 * bytes that follow 0xFF.
 */
#include "imageconv/jpegls/JpegLsCoder.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace zel::imageconv::jpegls {

namespace {

// The orders of the run segments: a run index of i counts segments of 2^J[i] samples.
constexpr std::array<int, 32> runOrder{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 5, 5,
    6, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The smallest count of at least 1 whose power of two reaches the value: 256 gives 8 and 257 gives
// 9.
int bitsFor(int value)
{
    int bits = 1;
    while ((1 << bits) < value)
        ++bits;
    return bits;
}

// A value outside the range on either side falls back to the low bound, not to the nearer one: 300
// with low 5 and maxval 255 gives 5.
int clampThreshold(int value, int low, int maxval)
{
    return value > maxval || value < low ? low : value;
}

// The samples around sample x of a line that predict it: a to its left, b above, c above left
// and d above right.
struct Neighbours
{
    int a;
    int b;
    int c;
    int d;
};

// Samples are numbered from 1, so both lines need one extra place in front and the line above one
// more behind: width + 2 in all.
Neighbours neighboursOf(const uint16_t* previous, const uint16_t* current, int x)
{
    return {current[x - 1], previous[x], previous[x - 1], previous[x + 1]};
}

// The margins of a line of one component: before its first sample stands the first sample of the
// line above, and the line above repeats its last sample past its end.
void setMargins(uint16_t* previous, uint16_t* current, int width)
{
    // previous[0] is not set here: the first sample's c is what the buffer already holds there,
    // normally the margin written when that line was the current one.
    current[0] = previous[1];
    previous[width + 1] = previous[width];
}

} // namespace

std::array<int, 3> defaultThresholds(int maxval, int near)
{
    constexpr int basic1 = 3;
    constexpr int basic2 = 7;
    constexpr int basic3 = 21;
    if (maxval >= 128) {
        // For maxval 255 and near 0 the factor is 383 / 256 = 1 and the thresholds are 3, 7 and
        // 21. For 4095 the factor is 16 and they are 18, 67 and 276; larger maxvals use the same
        // factor.
        const int factor = (std::min(maxval, 4095) + 128) / 256;
        const int t1 = clampThreshold(factor * (basic1 - 2) + 2 + 3 * near, near + 1, maxval);
        const int t2 = clampThreshold(factor * (basic2 - 3) + 3 + 5 * near, t1, maxval);
        const int t3 = clampThreshold(factor * (basic3 - 4) + 4 + 7 * near, t2, maxval);
        return {t1, t2, t3};
    }
    // Small alphabets shrink the basic values, with floors of 2, 3 and 4: maxval 15 gives factor
    // 16 and the thresholds 2, 3 and 4.
    const int factor = 256 / (maxval + 1);
    const int t1 = clampThreshold(std::max(2, basic1 / factor + 3 * near), near + 1, maxval);
    const int t2 = clampThreshold(std::max(3, basic2 / factor + 5 * near), t1, maxval);
    const int t3 = clampThreshold(std::max(4, basic3 / factor + 7 * near), t2, maxval);
    return {t1, t2, t3};
}

BitInput::BitInput(Bytes segment)
    : data_(segment)
{
}

// Unread bits stand at the top of the register and everything below them is zero, so new bits can
// be joined with OR. At least 57 bits are at hand afterwards.
void BitInput::refill()
{
    while (valid_ <= 56) {
        // Past the end zeros are supplied and counted, so reading goes on without touching memory
        // outside the segment and consumedPastEnd() can tell how far it went.
        if (position_ >= data_.size()) {
            valid_ += 8;
            paddingBits_ += 8;
            continue;
        }
        const uint8_t byte = std::to_integer<uint8_t>(data_[position_++]);
        if (afterFF_) {
            // The byte after 0xFF carries a stuffed top bit, which is dropped: FF 7F yields 15 one
            // bits.
            register_ |= uint64_t(byte & 0x7F) << (64 - valid_ - 7);
            valid_ += 7;
        } else {
            register_ |= uint64_t(byte) << (56 - valid_);
            valid_ += 8;
        }
        afterFF_ = byte == 0xFF;
    }
}

uint32_t BitInput::bits(int count)
{
    // Without this return the shift below would be by 64, which is undefined.
    if (count == 0)
        return 0;
    if (valid_ < count)
        refill();
    const uint32_t value = uint32_t(register_ >> (64 - count));
    register_ <<= count;
    valid_ -= count;
    return value;
}

int BitInput::leadingZeros()
{
    if (valid_ < 57)
        refill();
    // A register of zeros would count as 64, more than the bits really held.
    const int zeros = std::min(std::countl_zero(register_), valid_);
    return zeros;
}

int64_t BitInput::consumedPastEnd() const
{
    // Padding is used up last, so what is no longer in the register has been consumed: 16 padding
    // bits with 10 bits still held means 6 were read past the end.
    return std::max<int64_t>(0, paddingBits_ - valid_);
}

// Sends out whole bytes and keeps at most 7 bits waiting. After 0xFF only 7 bits go into the next
// byte, whose top bit stays 0, so coded data cannot look like a marker.
void BitOutput::emit()
{
    for (;;) {
        const int need = afterFF_ ? 7 : 8;
        if (pending_ < need)
            break;
        const uint8_t byte = uint8_t((register_ >> (pending_ - need)) & ((1u << need) - 1));
        pending_ -= need;
        register_ &= (uint64_t{1} << pending_) - 1;
        bytes_.push_back(std::byte(byte));
        afterFF_ = byte == 0xFF;
    }
}

// The value must have no bits set above `count`, since it is joined to the register unmasked.
// Longer codes, such as a long row of zeros, are split with the high part first.
void BitOutput::bits(uint32_t value, int count)
{
    while (count > 24) {
        bits(value >> 24, count - 24);
        count = 24;
        value &= 0xFFFFFF;
    }
    register_ = (register_ << count) | value;
    pending_ += count;
    emit();
}

void BitOutput::ones(int count)
{
    while (count > 0) {
        const int now = std::min(count, 24);
        bits((1u << now) - 1, now);
        count -= now;
    }
}

// Fills the last byte with zero bits. If the data ends in 0xFF, a zero byte follows, so that the
// 0xFF cannot join with the next byte into a marker.
void BitOutput::flush()
{
    if (pending_ > 0)
        bits(0, (afterFF_ ? 7 : 8) - pending_);
    if (afterFF_) {
        bytes_.push_back(std::byte(0));
        afterFF_ = false;
    }
}

Result<Coder> Coder::create(const CodingParameters& parameters, int components)
{
    Coder coder;
    const int maxval = parameters.maxval;
    const int near = parameters.near;
    if (maxval < 3 || maxval > 65535)
        return fail("Alphabet size must be >= 4, got " + std::to_string(maxval + 1));
    if (near < 0 || near >= maxval + 1 || near > 255)
        return fail("the NEAR value " + std::to_string(near) + " does not fit the samples");
    auto thresholds = defaultThresholds(maxval, near);
    // A threshold of 0 asks for the default.
    const int t1 = parameters.t1 ? parameters.t1 : thresholds[0];
    const int t2 = parameters.t2 ? parameters.t2 : thresholds[1];
    const int t3 = parameters.t3 ? parameters.t3 : thresholds[2];
    if (!(near + 1 <= t1 && t1 <= t2 && t2 <= t3 && t3 <= maxval))
        return fail("Bad thresholds: must be " + std::to_string(near + 1)
            + " <= T1 <= T2 <= T3 <= " + std::to_string(maxval));
    if (parameters.reset != 64)
        return fail("a RESET value other than 64 is not supported");
    coder.maxval_ = maxval;
    coder.near_ = near;
    // The number of distinct errors after quantising: 8-bit samples give 256 when lossless, and
    // (255 + 4) / 5 + 1 = 52 with near 2, which needs 6 bits instead of 8.
    coder.range_ = (maxval + 2 * near) / (2 * near + 1) + 1;
    coder.qbpp_ = bitsFor(coder.range_);
    const int bpp = std::max(2, bitsFor(maxval + 1));
    // The longest code allowed, in bits: 2 * (8 + 8) = 32 for 8-bit samples.
    coder.limit_ = 2 * (bpp + std::max(8, bpp));
    coder.reset_ = parameters.reset;
    coder.components_ = components;
    coder.gradientOffset_ = maxval;
    // One entry for each difference from -maxval to maxval, shifted by maxval to start at index 0.
    // With thresholds 3, 7, 21 and near 0, a difference of 5 is in region 2 and -3 in region -2.
    coder.gradient_.resize(size_t(2 * maxval + 1));
    for (int difference = -maxval; difference <= maxval; ++difference) {
        int region;
        if (difference <= -t3)
            region = -4;
        else if (difference <= -t2)
            region = -3;
        else if (difference <= -t1)
            region = -2;
        else if (difference < -near)
            region = -1;
        else if (difference <= near)
            region = 0;
        else if (difference < t1)
            region = 1;
        else if (difference < t2)
            region = 2;
        else if (difference < t3)
            region = 3;
        else
            region = 4;
        coder.gradient_[size_t(difference + maxval)] = int8_t(region);
    }
    coder.runIndex_.assign(size_t(components), 0);
    coder.startScan();
    return coder;
}

void Coder::startScan()
{
    // The starting error sum grows with the range: 256 gives 288 / 64 = 4. It must equal the other
    // side's, or the first code lengths already differ.
    const int a = std::max(2, (range_ + 32) / 64);
    contexts_.fill(Context{a, 0, 0, 1});
    runContexts_.fill(RunContext{a, 1, 0});
    std::fill(runIndex_.begin(), runIndex_.end(), 0);
}

// The median of ra, rb and ra + rb - rc, which follows edges. With ra 10 and rb 20, an rc of 25
// gives 10, an rc of 5 gives 20, and an rc of 15 gives 15.
int Coder::predicted(int ra, int rb, int rc) const
{
    if (rc >= std::max(ra, rb))
        return std::min(ra, rb);
    if (rc <= std::min(ra, rb))
        return std::max(ra, rb);
    return ra + rb - rc;
}

int Coder::reconstructed(int prediction, int error) const
{
    const int step = 2 * near_ + 1;
    int value = prediction + error * step;
    // Errors are sent modulo the range, so a result outside the samples is wrapped back: lossless
    // 8-bit prediction 250 with error 10 gives 260, then 4. The clamp then takes off the overshoot
    // of up to near_.
    if (value < -near_)
        value += range_ * step;
    else if (value > maxval_ + near_)
        value -= range_ * step;
    return std::clamp(value, 0, maxval_);
}

// Quantises the error to steps of 2 * near_ + 1, then folds it into the half of the range around
// zero: 200 becomes -56 in a range of 256. reconstructed() undoes the fold by its wrap.
int Coder::reduced(int error) const
{
    if (near_ > 0)
        error
            = error > 0 ? (error + near_) / (2 * near_ + 1) : -((near_ - error) / (2 * near_ + 1));
    if (error < 0)
        error += range_;
    if (error >= (range_ + 1) / 2)
        error -= range_;
    return error;
}

void Coder::updateRegular(Context& context, int error)
{
    context.b += error * (2 * near_ + 1);
    context.a += std::abs(error);
    // Halving the sums gives recent samples more weight and bounds their growth.
    if (context.n == reset_) {
        context.a >>= 1;
        context.b >>= 1;
        context.n >>= 1;
    }
    ++context.n;
    // Keeps b above -n and at most 0 by moving the correction c one step at a time. With n = 4, b
    // = -5 becomes -1 and c drops by one; b = -9 would still be -5, so it is set to -3.
    if (context.b <= -context.n) {
        context.b += context.n;
        if (context.c > -128)
            --context.c;
        if (context.b <= -context.n)
            context.b = -context.n + 1;
    } else if (context.b > 0) {
        context.b -= context.n;
        if (context.c < 127)
            ++context.c;
        if (context.b > 0)
            context.b = 0;
    }
}

void Coder::updateRun(RunContext& context, int error, int mapped, int type)
{
    if (error < 0)
        ++context.nn;
    // This adds the error's magnitude less `type`, whichever way the parity of `mapped` went.
    context.a += (mapped + 1 - type) >> 1;
    if (context.n == reset_) {
        context.a >>= 1;
        context.n >>= 1;
        context.nn >>= 1;
    }
    ++context.n;
}

int Coder::decodeMapped(BitInput& in, int k, int limit)
{
    const int threshold = limit - qbpp_ - 1;
    int zeros = in.leadingZeros();
    // That many zeros announce the escape form: the value less one in qbpp_ plain bits. Lossless
    // 8-bit samples use it from 32 - 8 - 1 = 23 zeros on.
    if (zeros >= threshold) {
        in.bits(threshold);
        in.bits(1);
        return int(in.bits(qbpp_)) + 1;
    }
    in.bits(zeros);
    in.bits(1);
    // No error of the samples maps above 2^qbpp; a damaged stream that spells more is held
    // there, so that the context's sums stay within their range.
    return std::min((zeros << k) | int(in.bits(k)), 1 << qbpp_);
}

// Writes the high part as a row of zeros closed by a 1, then k low bits: 13 with k = 2 is 000, 1,
// 01. The escape form takes exactly `limit` bits, and its value is at least 1, so value - 1 cannot
// wrap.
void Coder::encodeMapped(BitOutput& out, int value, int k, int limit)
{
    const int threshold = limit - qbpp_ - 1;
    const int high = value >> k;
    if (high < threshold) {
        out.bits(0, high);
        out.bits(1, 1);
        out.bits(uint32_t(value) & ((1u << k) - 1), k);
    } else {
        out.bits(0, threshold);
        out.bits(1, 1);
        out.bits(uint32_t(value - 1) & ((1u << qbpp_) - 1), qbpp_);
    }
}

int Coder::decodeRegular(BitInput& in, int q, int ra, int rb, int rc)
{
    // Mirrored gradients share one context: a negative q flips the sign of both the correction and
    // the error.
    const int sign = q < 0 ? -1 : 1;
    Context& context = contexts_[size_t(std::abs(q))];
    const int prediction = std::clamp(predicted(ra, rb, rc) + sign * context.c, 0, maxval_);
    int k = 0;
    // k is the smallest shift that lifts n to the error sum a: a = 4 and n = 1 give k = 2. It must
    // be found before the context is updated.
    while ((context.n << k) < context.a && k < 24)
        ++k;
    const int mapped = decodeMapped(in, k, limit_);
    // Even values are errors from zero up and odd ones are negative: 0, 1, 2, 3 stand for 0, -1,
    // 1, -2.
    int error = (mapped & 1) ? -((mapped + 1) >> 1) : mapped >> 1;
    // When the context leans to negative errors, the mapping is turned round so that -1 gets the
    // shortest code and 0 the next.
    if (near_ == 0 && k == 0 && 2 * context.b <= -context.n)
        error = -(error + 1);
    updateRegular(context, error);
    return reconstructed(prediction, sign * error);
}

void Coder::encodeRegular(BitOutput& out, int q, int ra, int rb, int rc, int sample)
{
    const int sign = q < 0 ? -1 : 1;
    Context& context = contexts_[size_t(std::abs(q))];
    const int prediction = std::clamp(predicted(ra, rb, rc) + sign * context.c, 0, maxval_);
    int error = sample - prediction;
    if (sign < 0)
        error = -error;
    error = reduced(error);
    int k = 0;
    while ((context.n << k) < context.a && k < 24)
        ++k;
    int mapped;
    if (near_ == 0 && k == 0 && 2 * context.b <= -context.n)
        mapped = error >= 0 ? 2 * error + 1 : -2 * (error + 1);
    else
        mapped = error >= 0 ? 2 * error : -2 * error - 1;
    encodeMapped(out, mapped, k, limit_);
    updateRegular(context, error);
}

int Coder::decodeInterruption(BitInput& in, int ra, int rb, int type, int runIndex)
{
    RunContext& context = runContexts_[size_t(type)];
    const int temp = type ? context.a + (context.n >> 1) : context.a;
    int k = 0;
    while ((context.n << k) < temp && k < 24)
        ++k;
    // The limit gives up the bits already spent on ending the run: the 0 bit and the remainder
    // bits of the current order. So the run index must not be lowered before this.
    const int mapped = decodeMapped(in, k, limit_ - runOrder[size_t(runIndex)] - 1);
    const int withType = mapped + type;
    const int map = withType & 1;
    const int magnitude = (withType + map) / 2;
    // The parity tells the sign, but its meaning depends on k and on how often errors were
    // negative. With type 0, k = 0, nn = 0 and n = 1, a mapped value of 3 has map 1 and magnitude
    // 2, and the error is +2.
    int error = ((k != 0 || 2 * context.nn >= context.n) == bool(map)) ? -magnitude : magnitude;
    updateRun(context, error, mapped, type);
    // The flip comes after updateRun(), because the encoder also updates the context with the
    // flipped error.
    if (type == 0 && ra > rb)
        error = -error;
    return reconstructed(type ? ra : rb, error);
}

void Coder::encodeInterruption(BitOutput& out, int ra, int rb, int sample, int runIndex)
{
    const int type = std::abs(ra - rb) <= near_ ? 1 : 0;
    RunContext& context = runContexts_[size_t(type)];
    int error = sample - (type ? ra : rb);
    if (type == 0 && ra > rb)
        error = -error;
    error = reduced(error);
    const int temp = type ? context.a + (context.n >> 1) : context.a;
    int k = 0;
    while ((context.n << k) < temp && k < 24)
        ++k;
    const bool map = (k == 0 && error > 0 && 2 * context.nn < context.n)
        || (error < 0 && 2 * context.nn >= context.n) || (error < 0 && k != 0);
    // In lossless coding a type 1 error is never 0, as a sample equal to ra would have lengthened
    // the run, so the mapped value does not go below 2 - 1 - 1 = 0.
    const int mapped = 2 * std::abs(error) - type - int(map);
    encodeMapped(out, mapped, k, limit_ - runOrder[size_t(runIndex)] - 1);
    updateRun(context, error, mapped, type);
}

// Each 1 bit stands for a whole segment, or for whatever is left of the line. A 0 bit ends the run
// inside a segment and is followed by the remaining length.
int Coder::decodeRun(BitInput& in, int remaining, int& runIndex)
{
    int count = 0;
    while (in.bit()) {
        const int segment = 1 << runOrder[size_t(runIndex)];
        const int taken = std::min(segment, remaining - count);
        count += taken;
        // A segment cut short by the line's end does not raise the index; encodeLine() leaves it
        // alone in that case too.
        if (taken == segment && runIndex < 31)
            ++runIndex;
        if (count == remaining || !in.ok())
            return count;
    }
    count += int(in.bits(runOrder[size_t(runIndex)]));
    // A damaged remainder could reach past the line, so it is held to the samples left.
    return std::min(count, remaining);
}

bool Coder::decodeLine(
    BitInput& in, uint16_t* previous, uint16_t* current, int width, int component)
{
    setMargins(previous, current, width);
    int& runIndex = runIndex_[size_t(component)];
    int x = 1;
    while (x <= width) {
        const auto [ra, rb, rc, rd] = neighboursOf(previous, current, x);
        const int q = contextOf(rd - rb, rb - rc, rc - ra);
        if (q != 0) {
            current[x++] = uint16_t(decodeRegular(in, q, ra, rb, rc));
            continue;
        }
        const int run = decodeRun(in, width - x + 1, runIndex);
        std::fill(current + x, current + x + run, uint16_t(ra));
        x += run;
        // A run that reaches the line's end has no interrupting sample, and the run index carries
        // over to the component's next line as it is.
        if (x > width)
            break;
        const int below = previous[x];
        const int type = std::abs(ra - below) <= near_ ? 1 : 0;
        current[x++] = uint16_t(decodeInterruption(in, ra, below, type, runIndex));
        if (runIndex > 0)
            --runIndex;
    }
    return in.ok();
}

void Coder::encodeLine(
    BitOutput& out, uint16_t* previous, uint16_t* current, int width, int component)
{
    setMargins(previous, current, width);
    int& runIndex = runIndex_[size_t(component)];
    int x = 1;
    while (x <= width) {
        const auto [ra, rb, rc, rd] = neighboursOf(previous, current, x);
        const int q = contextOf(rd - rb, rb - rc, rc - ra);
        if (q != 0) {
            encodeRegular(out, q, ra, rb, rc, current[x]);
            ++x;
            continue;
        }
        int run = 0;
        // The run takes samples exactly equal to ra, which is what the decoder fills in for
        // lossless data.
        while (x + run <= width && current[x + run] == ra)
            ++run;
        int left = run;
        while (left >= (1 << runOrder[size_t(runIndex)])) {
            out.bits(1, 1);
            left -= 1 << runOrder[size_t(runIndex)];
            if (runIndex < 31)
                ++runIndex;
        }
        x += run;
        if (x > width) {
            // A rest shorter than a segment is sent as one 1 bit, since the decoder knows where
            // the line ends. With a run index of 0, a run of 9 to the end uses segments 1, 1, 1,
            // 1, 2, 2 and then this bit.
            if (left > 0)
                out.bits(1, 1);
            break;
        }
        out.bits(0, 1);
        out.bits(uint32_t(left), runOrder[size_t(runIndex)]);
        encodeInterruption(out, ra, previous[x], current[x], runIndex);
        ++x;
        if (runIndex > 0)
            --runIndex;
    }
}

// Decodes lines whose components are interleaved sample by sample. Both buffers hold (width + 2) *
// n samples, with a margin pixel on each side, and n must not exceed 4, the size of q.
bool Coder::decodePixelLine(BitInput& in, uint16_t* previous, uint16_t* current, int width)
{
    const int n = components_;
    for (int c = 0; c < n; ++c) {
        current[c] = previous[n + c];
        previous[(width + 1) * n + c] = previous[width * n + c];
    }
    // A run covers whole pixels, so the components share one run index.
    int& runIndex = runIndex_[0];
    int q[4] = {};
    int x = 1;
    while (x <= width) {
        bool flat = true;
        for (int c = 0; c < n; ++c) {
            const int ra = current[(x - 1) * n + c];
            const int rb = previous[x * n + c];
            const int rc = previous[(x - 1) * n + c];
            const int rd = previous[(x + 1) * n + c];
            q[c] = contextOf(rd - rb, rb - rc, rc - ra);
            flat = flat && q[c] == 0;
        }
        // A run starts only when all components are flat; otherwise even the flat ones are decoded
        // in regular mode, with context 0.
        if (!flat) {
            for (int c = 0; c < n; ++c)
                current[x * n + c] = uint16_t(decodeRegular(in, q[c], current[(x - 1) * n + c],
                    previous[x * n + c], previous[(x - 1) * n + c]));
            ++x;
            continue;
        }
        const int run = decodeRun(in, width - x + 1, runIndex);
        for (int step = 0; step < run; ++step)
            for (int c = 0; c < n; ++c)
                current[(x + step) * n + c] = current[(x - 1) * n + c];
        x += run;
        if (x > width)
            break;
        // Each component is predicted from the sample above, with type 0 whatever the difference
        // to the left. The index is lowered once for the pixel, after all its components have used
        // it.
        for (int c = 0; c < n; ++c)
            current[x * n + c] = uint16_t(
                decodeInterruption(in, current[(x - 1) * n + c], previous[x * n + c], 0, runIndex));
        ++x;
        if (runIndex > 0)
            --runIndex;
    }
    return in.ok();
}

} // namespace zel::imageconv::jpegls
