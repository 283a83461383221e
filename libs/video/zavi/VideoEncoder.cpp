// The picture loop of the video encoder and the video bit-stream syntax: headers, slices,
// macroblocks and blocks, with the reconstruction that a decoder makes of them.
#include "video/zavi/VideoEncoder.h"

#include "base/BitReader.h"
#include "base/SafeFile.h"
#include "video/zavi/Dct.h"
#include "video/zavi/Divisor.h"
#include "video/zavi/RateControl.h"
#include "video/zavi/VideoInternal.h"
#include "video/zavi/VideoTables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zel::zavi {

namespace {

constexpr int anchorDistance = 3; // M: two B pictures between anchors
constexpr std::string_view userText = "encoded by Zelmorand";
// Slice start codes run from 0x01 to 0xAF; later rows continue the last slice.
constexpr int lastSliceCode = 0xAF;

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// The code of each run and level, found by index.
struct CoefficientLookup
{
    // Indexed by run and magnitude of level; an entry left with length 0 means that the pair has
    // no code of its own and needs the escape.
    std::array<std::array<Vlc, 41>, 32> codes{};
    CoefficientLookup()
    {
        for (const CoefficientCode& entry : coefficientCodes)
            codes[size_t(entry.run)][size_t(entry.level)] = entry.vlc;
    }
    const Vlc* find(int run, int level) const
    {
        if (run > 31 || level > 40)
            return nullptr;
        const Vlc& vlc = codes[size_t(run)][size_t(level)];
        return vlc.length ? &vlc : nullptr;
    }
};

const CoefficientLookup& coefficientLookup()
{
    static const CoefficientLookup lookup;
    return lookup;
}

// The flags must match an entry exactly, which is why codePicture sets MbPattern and MbQuantiser
// only where they apply.
const Vlc& macroblockTypeCode(PictureType type, int flags)
{
    auto search = [&](const auto& table) -> const Vlc& {
        for (const MacroblockTypeCode& entry : table)
            if (entry.flags == flags)
                return entry.vlc;
        return table[0].vlc; // the coder never asks for a combination outside the table
    };
    if (type == PictureType::I)
        return search(macroblockTypeICodes);
    if (type == PictureType::P)
        return search(macroblockTypePCodes);
    return search(macroblockTypeBCodes);
}

// The number of bits of the magnitude: 0 for 0, 3 for 5 and for -5, 4 for 8. For a DC difference
// this is the size that its code announces.
int bitsOf(int value)
{
    int size = 0;
    for (int magnitude = std::abs(value); magnitude; magnitude >>= 1)
        ++size;
    return size;
}

// The intra matrix's divisors.
const std::array<Divisor, 64>& intraDivisors()
{
    static const std::array<Divisor, 64> divisors = [] {
        std::array<Divisor, 64> made;
        for (size_t index = 0; index < 64; ++index)
            made[index] = Divisor(defaultIntraMatrix[index]);
        return made;
    }();
    return divisors;
}

#if defined(__SSE2__)

// Eight coefficients at a time. The quotients are taken in single precision: every numerator is
// below 2^21 and every divisor below 128, so a quotient that is not whole stays below the next
// whole number, and truncation gives exactly the integer quotient.
struct SignedMagnitudes
{
    __m128i negative; // all ones where the coefficient is negative
    __m128 low; // the magnitudes of the first four, then the last four
    __m128 high;
};

inline SignedMagnitudes magnitudesOf(const int16_t* at)
{
    const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i negative = _mm_cmplt_epi16(value, _mm_setzero_si128());
    // Exclusive or and subtraction with the mask negate the negative lanes. Widening with zeros
    // then reads the magnitude of -32768 as 32768, so the lowest value comes out right too.
    const __m128i magnitude = _mm_sub_epi16(_mm_xor_si128(value, negative), negative);
    return {negative, _mm_cvtepi32_ps(_mm_unpacklo_epi16(magnitude, _mm_setzero_si128())),
        _mm_cvtepi32_ps(_mm_unpackhi_epi16(magnitude, _mm_setzero_si128()))};
}

inline __m128 quotient(__m128 numerator, __m128 divisor)
{
    return _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_div_ps(numerator, divisor)));
}

// At most 255, with the sign put back; stores the eight levels and returns them.
inline __m128i storeLevels(__m128 low, __m128 high, __m128i negative, int16_t* at)
{
    __m128i level = _mm_packs_epi32(_mm_cvttps_epi32(low), _mm_cvttps_epi32(high));
    level = _mm_min_epi16(level, _mm_set1_epi16(255));
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(at), _mm_sub_epi16(_mm_xor_si128(level, negative), negative));
    return level;
}

// Gives all 64 places the AC rule, the DC place too, which quantiseIntra then overwrites. With |x|
// = 100, matrix entry 16 and q = 16: (3200 + 8) / 16 = 200, the rounding term is 12, and 212 / 32
// gives level 6. Each division has to truncate on its own, or the levels would differ from those
// of the scalar path.
void quantiseIntraEights(int16_t* block, int q)
{
    static const auto matrix = [] {
        std::array<float, 64> made{};
        for (size_t index = 0; index < 64; ++index)
            made[index] = float(defaultIntraMatrix[index]);
        return made;
    }();
    const __m128 twiceQ = _mm_set1_ps(float(2 * q));
    const __m128 rounding = _mm_set1_ps(float((3 * q + 2) / 4));
    const __m128 thirtyTwo = _mm_set1_ps(32);
    for (int at = 0; at < 64; at += 8) {
        const SignedMagnitudes x = magnitudesOf(block + at);
        auto level = [&](__m128 magnitude, const float* m) {
            const __m128 divisor = _mm_loadu_ps(m);
            // 32 |x| + m / 2, the half rounded down
            const __m128 half = quotient(divisor, _mm_set1_ps(2));
            const __m128 scaled
                = quotient(_mm_add_ps(_mm_mul_ps(magnitude, thirtyTwo), half), divisor);
            return quotient(_mm_add_ps(scaled, rounding), twiceQ);
        };
        storeLevels(level(x.low, matrix.data() + at), level(x.high, matrix.data() + at + 4),
            x.negative, block + at);
    }
}

// The level is |x| / q, truncated with no rounding term, so whatever is smaller than q becomes 0.
// For x = -37 and q = 8 it is -4. Returns whether a nonzero level is left.
bool quantiseNonIntraEights(int16_t* block, int q)
{
    const __m128 byQ = _mm_set1_ps(float(q));
    __m128i any = _mm_setzero_si128();
    for (int at = 0; at < 64; at += 8) {
        const SignedMagnitudes x = magnitudesOf(block + at);
        any = _mm_or_si128(
            any, storeLevels(quotient(x.low, byQ), quotient(x.high, byQ), x.negative, block + at));
    }
    // A byte of the comparison is set where any is zero, so all sixteen bits set means that
    // nothing is left in the block.
    return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) != 0xFFFF;
}

#endif

// Quantisation; q is twice the quantiser_scale (2 to 62). The coefficients are 16-bit, so every
// numerator stays below the divisors' limit.
void quantiseIntra(int16_t* block, int q)
{
    // Taken first, because the vector routine overwrites all 64 places.
    const int dc = block[0];
#if defined(__SSE2__)
    quantiseIntraEights(block, q);
    // The DC step is 8 whatever the quantiser, rounded to nearest with halves away from zero: 20
    // gives 3 and -20 gives -3.
    block[0] = int16_t(dc >= 0 ? (dc + 4) / 8 : -((4 - dc) / 8));
    return;
#endif
    block[0] = int16_t(dc >= 0 ? (dc + 4) / 8 : -((4 - dc) / 8));
    const Divisor byTwiceQ(uint32_t(2 * q));
    const auto rounding = uint32_t((3 * q + 2) / 4);
    const auto& byMatrix = intraDivisors();
    for (int index = 1; index < 64; ++index) {
        const int x = block[index];
        const auto m = uint32_t(defaultIntraMatrix[size_t(index)]);
        const uint32_t scaled = byMatrix[size_t(index)].divide(32 * uint32_t(std::abs(x)) + m / 2);
        const auto y = int(byTwiceQ.divide(scaled + rounding));
        block[index] = int16_t(sign(x) * std::min(y, 255));
    }
}

bool quantiseNonIntra(int16_t* block, int q)
{
#if defined(__SSE2__)
    return quantiseNonIntraEights(block, q);
#endif
    const Divisor byTwiceQ(uint32_t(2 * q));
    bool any = false;
    for (int index = 0; index < 64; ++index) {
        const int x = block[index];
        // (32 |x| + 8) >> 4 is 2 |x|, as the 8 is lost in the shift, so the level equals the |x| /
        // q of the vector path.
        const auto y = std::min(int(byTwiceQ.divide((32 * uint32_t(std::abs(x)) + 8) >> 4)), 255);
        block[index] = int16_t(sign(x) * y);
        any = any || y != 0;
    }
    return any;
}

// A decoder moves nonzero even coefficients one step toward zero, which keeps inverse transforms
// of different precision from drifting apart, and the encoder's copy must follow it exactly. 96
// becomes 95 and -96 becomes -95; the limit comes last, so 2050 ends as 2047.
int16_t mismatch(int value)
{
    if (value != 0 && (value & 1) == 0)
        value -= sign(value);
    return int16_t(std::clamp(value, -2048, 2047));
}

#if defined(__SSE2__)

// The sign of each of eight levels: 1, 0 or -1.
inline __m128i signsOf(__m128i level)
{
    return _mm_sub_epi16(
        _mm_cmplt_epi16(level, _mm_setzero_si128()), _mm_cmpgt_epi16(level, _mm_setzero_si128()));
}

// A non-zero even value moves one step toward zero; 32-bit lanes.
inline __m128i mismatched(__m128i value, __m128i sign)
{
    const __m128i even
        = _mm_cmpeq_epi32(_mm_and_si128(value, _mm_set1_epi32(1)), _mm_setzero_si128());
    const __m128i nonZero
        = _mm_xor_si128(_mm_cmpeq_epi32(value, _mm_setzero_si128()), _mm_set1_epi32(-1));
    // The sign is that of the level, which the product shares; a product truncated to 0 is kept as
    // it is by the nonZero mask.
    return _mm_sub_epi32(value, _mm_and_si128(_mm_and_si128(even, nonZero), sign));
}

// Levels are at most 255 and the matrix at most 83, so level x matrix fits 16 bits and the
// product with the quantiser is formed in 32.
void dequantiseIntraEights(int16_t* block, int q)
{
    static const auto matrix = [] {
        std::array<int16_t, 64> made{};
        for (size_t index = 0; index < 64; ++index)
            made[index] = int16_t(defaultIntraMatrix[index]);
        return made;
    }();
    const __m128i quantiser = _mm_set1_epi16(int16_t(q));
    for (int at = 0; at < 64; at += 8) {
        const __m128i level = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at));
        const __m128i weighted = _mm_mullo_epi16(
            level, _mm_loadu_si128(reinterpret_cast<const __m128i*>(matrix.data() + at)));
        const __m128i low = _mm_mullo_epi16(weighted, quantiser);
        const __m128i high = _mm_mulhi_epi16(weighted, quantiser);
        const __m128i sign = signsOf(level);
        auto scaled = [&](__m128i product, __m128i signs) {
            // Divided by 16, truncating toward zero as the integer division does.
            const __m128i bias = _mm_and_si128(_mm_srai_epi32(product, 31), _mm_set1_epi32(15));
            return mismatched(_mm_srai_epi32(_mm_add_epi32(product, bias), 4), signs);
        };
        // The unpacking joins the halves of each product into 32 bits. The sign is widened with
        // copies of its own top bit, so that -1 stays -1.
        const __m128i first = scaled(
            _mm_unpacklo_epi16(low, high), _mm_unpacklo_epi16(sign, _mm_srai_epi16(sign, 15)));
        const __m128i second = scaled(
            _mm_unpackhi_epi16(low, high), _mm_unpackhi_epi16(sign, _mm_srai_epi16(sign, 15)));
        const __m128i limited
            = _mm_max_epi16(_mm_min_epi16(_mm_packs_epi32(first, second), _mm_set1_epi16(2047)),
                _mm_set1_epi16(-2048));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(block + at), limited);
    }
}

// (2 x + sign(x)) x 16 x q / 32 is (2 x + sign(x)) x q / 2 exactly, since q is even: at most
// 511 x 31, within 16 bits.
void dequantiseNonIntraEights(int16_t* block, int q)
{
    const __m128i half = _mm_set1_epi16(int16_t(q / 2));
    for (int at = 0; at < 64; at += 8) {
        const __m128i level = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at));
        const __m128i sign = signsOf(level);
        const __m128i value
            = _mm_mullo_epi16(_mm_add_epi16(_mm_add_epi16(level, level), sign), half);
        // Zero counts as even here too, but value is 0 only where sign is 0, and subtracting that
        // changes nothing.
        const __m128i even
            = _mm_cmpeq_epi16(_mm_and_si128(value, _mm_set1_epi16(1)), _mm_setzero_si128());
        const __m128i moved = _mm_sub_epi16(value, _mm_and_si128(even, sign));
        const __m128i limited
            = _mm_max_epi16(_mm_min_epi16(moved, _mm_set1_epi16(2047)), _mm_set1_epi16(-2048));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(block + at), limited);
    }
}

#endif

// Undoes quantiseIntra in place. The DC level is multiplied by 8 alone, and on the vector path it
// is read before the routine overwrites it; the others are level * matrix * q / 16. Level 6 with
// entry 16 and q = 16 gives 96, then 95 after the mismatch step.
void dequantiseIntra(int16_t* block, int q)
{
#if defined(__SSE2__)
    const int dc = block[0];
    dequantiseIntraEights(block, q);
    block[0] = int16_t(dc * 8);
    return;
#endif
    block[0] = int16_t(block[0] * 8);
    for (int index = 1; index < 64; ++index)
        block[index] = mismatch(block[index] * defaultIntraMatrix[size_t(index)] * q / 16);
}

// The sign added to the doubled level puts the value in the middle of its interval: level -4 with
// q = 8 gives -9 * 4 = -36, then -35. Level 0 stays 0.
void dequantiseNonIntra(int16_t* block, int q)
{
#if defined(__SSE2__)
    return dequantiseNonIntraEights(block, q);
#endif
    for (int index = 0; index < 64; ++index) {
        const int x = block[index];
        block[index] = x == 0 ? int16_t(0) : mismatch((2 * x + sign(x)) * 16 * q / 32);
    }
}

// The blocks of a macroblock in a plane: four luma blocks, then Cb and Cr.
struct BlockPlace
{
    int plane; // 0 Y, 1 Cb, 2 Cr
    int x;
    int y;
};

// Chroma planes are half as wide and high, so both chroma blocks of the macroblock at (32, 16)
// start at (16, 8).
BlockPlace placeOf(int block, int macroX, int macroY)
{
    if (block < 4)
        return {0, macroX + (block % 2) * 8, macroY + (block / 2) * 8};
    return {block - 3, macroX / 2, macroY / 2};
}

uint8_t* planeOf(YuvPicture& picture, int plane)
{
    return plane == 0 ? picture.y.data() : plane == 1 ? picture.cb.data() : picture.cr.data();
}
const uint8_t* planeOf(const YuvPicture& picture, int plane)
{
    return plane == 0 ? picture.y.data() : plane == 1 ? picture.cb.data() : picture.cr.data();
}

// The bits of the stream, most significant first, gathered in a word and handed on a byte at
// a time.
class StreamWriter
{
public:
    // At most 7 bits stay held between calls, so a count of 32 fits the 64-bit word easily. The
    // mask cuts value down to count bits, so that higher ones cannot spoil what is already held.
    void bits(uint32_t value, int count)
    {
        held_ = (held_ << count) | (value & ((uint64_t(1) << count) - 1));
        heldCount_ += count;
        while (heldCount_ >= 8) {
            heldCount_ -= 8;
            // Bits handed on earlier still stand above the wanted eight; the conversion to a byte
            // cuts them off.
            bytes_.push_back(std::byte(held_ >> heldCount_));
        }
    }
    void bit(bool value) { bits(value ? 1 : 0, 1); }
    void alignToByte()
    {
        if (heldCount_ > 0)
            bits(0, 8 - heldCount_);
    }
    size_t bitCount() const { return bytes_.size() * 8 + size_t(heldCount_); }
    // The whole bytes written so far; the writer starts again empty.
    ByteBuffer take()
    {
        // Bits short of a whole byte stay in held_; flush aligns beforehand so that none are left
        // there.
        ByteBuffer taken = std::move(bytes_);
        bytes_ = {};
        return taken;
    }

private:
    ByteBuffer bytes_;
    uint64_t held_ = 0; // the last heldCount_ bits are not yet in bytes_
    int heldCount_ = 0;
};

// A bit for each place of the zigzag scan whose coefficient is not zero.
uint64_t codedPositions(const int16_t* block)
{
    // The inverse of zigzagScan: the scan place of each block index.
    static const auto placeOfIndex = [] {
        std::array<uint8_t, 64> places{};
        for (size_t position = 0; position < 64; ++position)
            places[zigzagScan[position]] = uint8_t(position);
        return places;
    }();
    uint64_t zero = 0; // by index
#if defined(__SSE2__)
    for (int at = 0; at < 64; at += 16) {
        auto zeros = [&](int offset) {
            return _mm_cmpeq_epi16(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at + offset)),
                _mm_setzero_si128());
        };
        // Packing narrows sixteen comparison results to bytes, so the mask has one bit for each
        // coefficient, shifted to its own index.
        zero |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_packs_epi16(zeros(0), zeros(8))))) << at;
    }
#else
    for (int index = 0; index < 64; ++index)
        zero |= uint64_t(block[index] == 0) << index;
#endif
    uint64_t positions = 0;
    for (uint64_t coded = ~zero; coded; coded &= coded - 1)
        positions |= uint64_t(1) << placeOfIndex[size_t(std::countr_zero(coded))];
    return positions;
}

// Codes one sequence. run takes the pictures in coding order; for each, the rate control sets a
// target, motion estimation fills macroblocks_, and codePicture passes each macroblock through
// blocks_: transform, quantisation, writing, then reconstruction, all in the same storage. The
// source, parameters, file and callbacks are held by reference and have to outlive the object.
class SequenceEncoder
{
public:
    SequenceEncoder(FrameSource& source, const VideoCodingParams& params, AtomicFile& file,
        const VideoProgress& progress);
    Result<VideoOutcome> run();

private:
    Status readFrame(int displayNumber, YuvPicture& picture);
    void putSequenceHeader();
    void putGopHeader(int firstDisplayNumber, bool closed);
    void putPictureHeader(PictureType type, int temporalReference, const PictureSearch& search);
    Status codePicture(PictureType type, const PictureSearch& search, const YuvPicture& source,
        const YuvPicture& prediction, YuvPicture& reconstructed);
    void transformMacroblock(
        int index, const YuvPicture& source, const YuvPicture& prediction, bool intra);
    Status putMacroblock(PictureType type, int index, const MacroblockInfo& mb, int increment,
        const PictureSearch& search);
    void putMotionVector(int value, int& predictor, int fCode);
    Status putIntraBlock(const int16_t* block, int component);
    Status putNonIntraBlock(const int16_t* block);
    Status putRunLevel(int run, int level, bool first);
    void reconstructMacroblock(
        int index, const MacroblockInfo& mb, const YuvPicture& prediction, YuvPicture& out);
    void putStartCode(uint32_t code);
    // Counted from the start of the stream across flushes, as the rate control works with
    // differences of this number.
    int64_t bitCount() const { return flushedBits_ + int64_t(writer_.bitCount()); }
    Status flush();

    FrameSource& source_;
    const VideoCodingParams& params_;
    AtomicFile& file_;
    const VideoProgress& progress_;
    StreamWriter writer_;
    int64_t flushedBits_ = 0;
    int columns_;
    int rows_;
    double framesPerSecond_;
    // Constructed from framesPerSecond_, so it has to stay declared after it.
    RateControl rate_;
    std::vector<MacroblockInfo> macroblocks_;
    std::vector<std::array<int16_t, 64>> blocks_; // 6 a macroblock
    // DC and motion vector predictors, and the last quantiser sent.
    int dcPredictor_[3] = {0, 0, 0};
    int forwardPredictor_[2] = {0, 0};
    int backwardPredictor_[2] = {0, 0};
    int lastQuantiser_ = 2;
    int paddedFrames_ = 0;
    int lastGoodPosition_ = -1;
    FrameConverter converter_;
};

SequenceEncoder::SequenceEncoder(FrameSource& source, const VideoCodingParams& params,
    AtomicFile& file, const VideoProgress& progress)
    : source_(source)
    , params_(params)
    , file_(file)
    , progress_(progress)
    , columns_(params.columns())
    , rows_(params.rows())
    , framesPerSecond_(framesPerSecondOf(params.frameRateCode))
    , rate_(
          params.bitRate, framesPerSecond_, params.columns() * params.rows(), params.vbvBufferSize)
    , macroblocks_(size_t(columns_ * rows_))
    , blocks_(size_t(columns_ * rows_ * 6))
{
}

// Fills the last byte with zero bits, which the syntax allows before a start code, and adds the
// bytes to flushedBits_ so that bitCount does not fall back.
Status SequenceEncoder::flush()
{
    writer_.alignToByte();
    ByteBuffer bytes = writer_.take();
    flushedBits_ += int64_t(bytes.size()) * 8;
    return file_.write(asBytes(bytes));
}

// Start codes lie on byte boundaries, so zero bits fill up the current byte first.
void SequenceEncoder::putStartCode(uint32_t code)
{
    writer_.alignToByte();
    writer_.bits(0x000001u, 24);
    writer_.bits(code & 0xFF, 8);
}

Status SequenceEncoder::readFrame(int displayNumber, YuvPicture& picture)
{
    const int position = displayNumber / params_.frameRepeat;
    auto frame = source_.frame(position);
    // Only the -e switch makes up for a frame that cannot be read: the last good one stands in.
    const bool padded = !frame && params_.padShortReads && lastGoodPosition_ >= 0;
    if (padded) {
        frame = source_.frame(lastGoodPosition_);
        ++paddedFrames_;
    }
    if (!frame)
        return fail(
            "frame " + std::to_string(position + 1) + " cannot be read: " + frame.message());
    // Frames are asked for in coding order, 0, 3, 1, 2, so the highest position is kept and not
    // the latest one read.
    if (!padded)
        lastGoodPosition_ = std::max(lastGoodPosition_, position);
    const Raster& pixels = **frame;
    if (pixels.kind() != PixelKind::Rgb8 && pixels.kind() != PixelKind::Rgba8)
        return fail("frame " + std::to_string(position + 1) + " is not an RGB picture");
    converter_.convert(pixels, params_.verticalSize, picture);
    return {};
}

void SequenceEncoder::putSequenceHeader()
{
    putStartCode(0xB3);
    writer_.bits(uint32_t(params_.horizontalSize), 12);
    writer_.bits(uint32_t(params_.verticalSize), 12);
    writer_.bits(uint32_t(params_.pelAspectRatio), 4);
    writer_.bits(uint32_t(params_.frameRateCode), 4);
    // Units of 400 bit/s, rounded up: 1150000 gives 2875.
    writer_.bits(uint32_t(std::ceil(params_.bitRate / 400)), 18);
    // The marker bit breaks up runs of zeros that could look like a start code.
    writer_.bit(true);
    writer_.bits(uint32_t(params_.vbvBufferSize), 10);
    writer_.bit(params_.constrainedParameters);
    // Without matrices in the header a decoder takes the default ones, and the quantisation above
    // counts on that: defaultIntraMatrix for intra blocks, a flat 16 for the others.
    writer_.bit(false); // load_intra_quantiser_matrix
    writer_.bit(false); // load_non_intra_quantiser_matrix
    putStartCode(0xB2);
    for (const char letter : userText)
        writer_.bits(uint8_t(letter), 8);
}

// The time code counts pictures in display order at the rounded rate. Picture 4010 at 25 a second
// is 160 seconds and 10 pictures: 0 hours, 2 minutes, 40 seconds, picture 10.
void SequenceEncoder::putGopHeader(int firstDisplayNumber, bool closed)
{
    const int rate = int(std::lround(framesPerSecond_));
    const int n = firstDisplayNumber;
    putStartCode(0xB8);
    writer_.bit(false); // drop_frame_flag
    writer_.bits(uint32_t((n / (3600 * rate)) % 24), 5);
    writer_.bits(uint32_t((n / (60 * rate)) % 60), 6);
    writer_.bit(true);
    writer_.bits(uint32_t((n / rate) % 60), 6);
    writer_.bits(uint32_t(n % rate), 6);
    writer_.bit(closed);
    writer_.bit(false); // broken_link
}

void SequenceEncoder::putPictureHeader(
    PictureType type, int temporalReference, const PictureSearch& search)
{
    // Taken before the start code is written, and once a picture, because vbvDelay moves its clock
    // on.
    const int delay = rate_.vbvDelay(type, bitCount());
    putStartCode(0x00);
    writer_.bits(uint32_t(temporalReference) & 1023, 10);
    writer_.bits(uint32_t(type), 3);
    writer_.bits(uint32_t(delay), 16);
    if (type != PictureType::I) {
        // The full_pel flag is off, so vectors count in half samples.
        writer_.bit(false);
        writer_.bits(uint32_t(search.forward.fCode), 3);
    }
    if (type == PictureType::B) {
        writer_.bit(false);
        writer_.bits(uint32_t(search.backward.fCode), 3);
    }
    writer_.bit(false); // extra_bit_picture
}

// Leaves the transformed difference from the prediction in blocks_. An intra macroblock subtracts
// 128 instead, to centre its samples on zero; reconstructMacroblock adds the prediction in both
// cases, so the prediction picture must hold 128 wherever a macroblock is intra.
void SequenceEncoder::transformMacroblock(
    int index, const YuvPicture& source, const YuvPicture& prediction, bool intra)
{
    const int macroX = index % columns_ * 16;
    const int macroY = index / columns_ * 16;
    for (int block = 0; block < 6; ++block) {
        const BlockPlace place = placeOf(block, macroX, macroY);
        const int stride = place.plane == 0 ? source.width : source.width / 2;
        const uint8_t* from = planeOf(source, place.plane) + place.y * stride + place.x;
        const uint8_t* predicted = planeOf(prediction, place.plane) + place.y * stride + place.x;
        int16_t* out = blocks_[size_t(index * 6 + block)].data();
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i middle = _mm_set1_epi16(128);
        for (int row = 0; row < 8; ++row) {
            auto samples = [&](const uint8_t* at) {
                return _mm_unpacklo_epi8(
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at + row * stride)), zero);
            };
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + row * 8),
                _mm_sub_epi16(samples(from), intra ? middle : samples(predicted)));
        }
#else
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                out[row * 8 + column] = int16_t(
                    from[row * stride + column] - (intra ? 128 : predicted[row * stride + column]));
#endif
        if (params_.floatDct)
            forwardDctFloat(out);
        else
            forwardDctInteger(out);
    }
}

// Does what a decoder does, so that later pictures are predicted from the same samples on both
// sides. It turns the levels in blocks_ into samples in place and therefore has to run after
// putMacroblock has written them. Blocks without coefficients, and so whole skipped macroblocks,
// become copies of the prediction.
void SequenceEncoder::reconstructMacroblock(
    int index, const MacroblockInfo& mb, const YuvPicture& prediction, YuvPicture& out)
{
    const int macroX = index % columns_ * 16;
    const int macroY = index / columns_ * 16;
    const bool intra = (mb.mbType & MbIntra) != 0;
    for (int block = 0; block < 6; ++block) {
        const BlockPlace place = placeOf(block, macroX, macroY);
        const int stride = place.plane == 0 ? out.width : out.width / 2;
        int16_t* coefficients = blocks_[size_t(index * 6 + block)].data();
        // The highest of the pattern's six bits belongs to block 0, the lowest to block 5, which
        // is Cr.
        const bool coded = intra || (mb.codedBlockPattern & (32 >> block));
        if (coded) {
            if (intra)
                dequantiseIntra(coefficients, mb.quantiser);
            else
                dequantiseNonIntra(coefficients, mb.quantiser);
            inverseDct(coefficients);
        }
        const uint8_t* predicted = planeOf(prediction, place.plane) + place.y * stride + place.x;
        uint8_t* target = planeOf(out, place.plane) + place.y * stride + place.x;
#if defined(__SSE2__)
        // The inverse transform keeps its samples within -256..255, so the sums fit 16 bits
        // and the pack limits them to 0..255.
        const __m128i zero = _mm_setzero_si128();
        for (int row = 0; row < 8; ++row) {
            __m128i value = _mm_unpacklo_epi8(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(predicted + row * stride)), zero);
            if (coded)
                value = _mm_add_epi16(value,
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + row * 8)));
            _mm_storel_epi64(
                reinterpret_cast<__m128i*>(target + row * stride), _mm_packus_epi16(value, zero));
        }
        continue;
#endif
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column) {
                const int value = predicted[row * stride + column]
                    + (coded ? coefficients[row * 8 + column] : 0);
                target[row * stride + column] = uint8_t(std::clamp(value, 0, 255));
            }
    }
}

// Sends the difference from the predictor, wrapped into -16 f to 16 f - 1, as a decoder wraps its
// sum. With fCode 2, f is 2: value 20 after predictor -20 gives 40, wrapped to -24. Magnitude 24
// gives code -(25 >> 1) = -12 and the remainder bit 25 & 1 = 1, from which a decoder gets (12 - 1)
// * 2 + 1 + 1 = 24.
void SequenceEncoder::putMotionVector(int value, int& predictor, int fCode)
{
    const int r = fCode - 1;
    const int f = 1 << r;
    int difference = value - predictor;
    if (difference < -16 * f)
        difference += 32 * f;
    else if (difference > 16 * f - 1)
        difference -= 32 * f;
    const int magnitude = std::abs(difference);
    const int code = sign(difference) * ((magnitude + f - 1) >> r);
    const Vlc& vlc = motionCodes[size_t(code + 16)];
    writer_.bits(vlc.code, vlc.length);
    // With f = 1 the code is the whole difference, and code 0 means no difference, so neither has
    // a remainder.
    if (f != 1 && code != 0)
        writer_.bits(uint32_t((magnitude + f - 1) & (f - 1)), r);
    predictor = value;
}

// Tries the short first code, then the table, then the escape. Level 0 is refused, since zeros are
// told by the runs, and so is a magnitude above 255, which the escape cannot hold.
Status SequenceEncoder::putRunLevel(int run, int level, bool first)
{
    const int magnitude = std::abs(level);
    if (run > 63 || magnitude == 0 || magnitude > 255)
        return fail("a coefficient is beyond the video syntax");
    // A coded block has at least one coefficient, so a leading 1 cannot be taken for an end of
    // block. Further on it could be, and the same pair goes through the table. Intra blocks pass
    // false, as their DC comes first.
    if (first && run == 0 && magnitude == 1) {
        writer_.bits(0b1, 1);
        writer_.bit(level < 0);
        return {};
    }
    if (const Vlc* vlc = coefficientLookup().find(run, magnitude)) {
        writer_.bits(vlc->code, vlc->length);
        writer_.bit(level < 0);
        return {};
    }
    writer_.bits(coefficientEscapeCode.code, coefficientEscapeCode.length);
    writer_.bits(uint32_t(run), 6);
    // Up to 127 the level is one byte in two's complement. Magnitudes from 128 to 255 take two:
    // 200 is sent as 0 and 200, -200 as 0x80 and 56.
    if (magnitude <= 127) {
        writer_.bits(uint32_t(level) & 0xFF, 8);
    } else if (level > 0) {
        writer_.bits(0, 8);
        writer_.bits(uint32_t(level), 8);
    } else {
        writer_.bits(0x80, 8);
        writer_.bits(uint32_t(level + 256), 8);
    }
    return {};
}

// The DC is sent as its difference from the component's predictor, as a size and then that many
// bits. A negative difference has 1 subtracted, so its first bit is 0: 5 is sent as size 3 and
// 101, -5 as size 3 and 010.
Status SequenceEncoder::putIntraBlock(const int16_t* block, int component)
{
    const int difference = block[0] - dcPredictor_[component];
    dcPredictor_[component] = block[0];
    const int size = bitsOf(difference);
    if (size > 8)
        return fail("a DC difference is beyond the video syntax");
    const Vlc& vlc = component == 0 ? dcSizeLuminanceCodes[size_t(size)]
                                    : dcSizeChrominanceCodes[size_t(size)];
    writer_.bits(vlc.code, vlc.length);
    if (size > 0)
        writer_.bits(uint32_t(difference < 0 ? difference - 1 + (1 << size) : difference), size);
    int previous = 0;
    // Bit 0 is masked out since the DC is already sent, and previous starts at 0 for the same
    // reason. A block without AC levels is just the DC and the end code.
    for (uint64_t left = codedPositions(block) & ~uint64_t(1); left; left &= left - 1) {
        const int position = std::countr_zero(left);
        if (auto put
            = putRunLevel(position - previous - 1, block[zigzagScan[size_t(position)]], false);
            !put)
            return put;
        previous = position;
    }
    writer_.bits(endOfBlockCode.code, endOfBlockCode.length);
    return {};
}

// To be called only for blocks with a level left. Starting previous at -1 makes place 0 an
// ordinary coefficient with run 0, and a negative previous marks the first one for the short code.
Status SequenceEncoder::putNonIntraBlock(const int16_t* block)
{
    int previous = -1;
    for (uint64_t left = codedPositions(block); left; left &= left - 1) {
        const int position = std::countr_zero(left);
        if (auto put = putRunLevel(
                position - previous - 1, block[zigzagScan[size_t(position)]], previous < 0);
            !put)
            return put;
        previous = position;
    }
    writer_.bits(endOfBlockCode.code, endOfBlockCode.length);
    return {};
}

// The fields go out in the order that the syntax fixes, with the type flags announcing which ones
// follow. An increment above 33 is cut down by escapes: 70 takes two, leaving 4.
Status SequenceEncoder::putMacroblock(PictureType type, int index, const MacroblockInfo& mb,
    int increment, const PictureSearch& search)
{
    for (; increment > 33; increment -= 33)
        writer_.bits(addressEscapeCode.code, addressEscapeCode.length);
    const Vlc& address = addressIncrementCodes[size_t(increment)];
    writer_.bits(address.code, address.length);
    const Vlc& kind = macroblockTypeCode(type, mb.mbType);
    writer_.bits(kind.code, kind.length);
    if (mb.mbType & MbQuantiser) {
        // The stream carries the quantiser_scale, 1 to 31. lastQuantiser_ changes only here and at
        // a slice start, so it stays what the decoder has.
        writer_.bits(uint32_t(mb.quantiser / 2), 5);
        lastQuantiser_ = mb.quantiser;
    }
    if (mb.mbType & MbForward) {
        putMotionVector(mb.forward[0], forwardPredictor_[0], search.forward.fCode);
        putMotionVector(mb.forward[1], forwardPredictor_[1], search.forward.fCode);
    }
    if (mb.mbType & MbBackward) {
        putMotionVector(mb.backward[0], backwardPredictor_[0], search.backward.fCode);
        putMotionVector(mb.backward[1], backwardPredictor_[1], search.backward.fCode);
    }
    if (mb.mbType & MbPattern) {
        const Vlc& pattern = codedBlockPatternCodes[size_t(mb.codedBlockPattern)];
        writer_.bits(pattern.code, pattern.length);
    }
    const bool intra = (mb.mbType & MbIntra) != 0;
    for (int block = 0; block < 6; ++block) {
        const int16_t* coefficients = blocks_[size_t(index * 6 + block)].data();
        if (intra) {
            if (auto put = putIntraBlock(coefficients, block < 4 ? 0 : block - 3); !put)
                return put;
        } else if (mb.codedBlockPattern & (32 >> block)) {
            if (auto put = putNonIntraBlock(coefficients); !put)
                return put;
        }
    }
    return {};
}

// Chooses each macroblock's quantiser, transforms and quantises its blocks, decides whether it can
// be skipped, then writes and reconstructs it. The predictors and previousAddress must change
// exactly as a decoder changes them, or the rest of the slice would be misread.
Status SequenceEncoder::codePicture(PictureType type, const PictureSearch& search,
    const YuvPicture& source, const YuvPicture& prediction, YuvPicture& reconstructed)
{
    int previousAddress = -1;
    int previousFlags = -1; // motion flags of the last coded macroblock of the slice
    for (int row = 0; row < rows_; ++row) {
        // Rows up to index 174 get a slice of their own. Further rows carry on in the last slice,
        // so predictors and address run on without a reset.
        const bool newSlice = row <= lastSliceCode - 1;
        if (newSlice) {
            // Later slices repeat the current quantiser, and a change waits for a macroblock that
            // needs it.
            const int q = row == 0 ? rate_.firstQuantiser() : lastQuantiser_;
            putStartCode(uint32_t(0x01 + row));
            writer_.bits(uint32_t(q / 2), 5);
            writer_.bit(false); // extra_bit_slice
            lastQuantiser_ = q;
            std::fill(std::begin(dcPredictor_), std::end(dcPredictor_), 0);
            forwardPredictor_[0] = forwardPredictor_[1] = 0;
            backwardPredictor_[0] = backwardPredictor_[1] = 0;
            // Makes the increment of the row's first macroblock 1.
            previousAddress = row * columns_ - 1;
            // Matches no combination of motion flags, so a B macroblock cannot be skipped before
            // one that is not intra has been coded.
            previousFlags = -1;
        }
        for (int column = 0; column < columns_; ++column) {
            const int index = row * columns_ + column;
            MacroblockInfo& mb = macroblocks_[size_t(index)];
            // Asked for macroblocks that end up skipped as well, since each call adds to the
            // activity that endPicture averages.
            mb.quantiser = rate_.macroblockQuantiser(index, bitCount());
            const bool intra = (mb.mbType & MbIntra) != 0;
            transformMacroblock(index, source, prediction, intra);
            mb.codedBlockPattern = 0;
            if (intra) {
                for (int block = 0; block < 6; ++block)
                    quantiseIntra(blocks_[size_t(index * 6 + block)].data(), mb.quantiser);
                mb.codedBlockPattern = 63;
            } else {
                for (int block = 0; block < 6; ++block)
                    if (quantiseNonIntra(blocks_[size_t(index * 6 + block)].data(), mb.quantiser))
                        mb.codedBlockPattern |= 32 >> block;
                if (mb.codedBlockPattern)
                    mb.mbType |= MbPattern;
            }
            // Without coded blocks the macroblock has no use for a quantiser; lastQuantiser_ then
            // stays, and the change is sent with a later one.
            if (mb.codedBlockPattern && mb.quantiser != lastQuantiser_)
                mb.mbType |= MbQuantiser;

            // The syntax wants the first and last macroblock of a slice coded. With one slice a
            // row, those are the edge columns.
            const bool edge = column == 0 || column == columns_ - 1;
            const int motion = mb.mbType & (MbForward | MbBackward);
            mb.skipped = false;
            if (!edge && mb.codedBlockPattern == 0 && !intra) {
                // A decoder fills a skipped P macroblock using a zero vector and resets its
                // forward predictor, which is repeated here.
                if (type == PictureType::P && motion == 0) {
                    mb.skipped = true;
                    forwardPredictor_[0] = forwardPredictor_[1] = 0;
                } else if (type == PictureType::B && motion == previousFlags) {
                    // A skipped B macroblock repeats the directions and vectors of the one before,
                    // so both have to be equal; the predictors hold those vectors.
                    const bool forwardSame = !(motion & MbForward)
                        || (mb.forward[0] == forwardPredictor_[0]
                            && mb.forward[1] == forwardPredictor_[1]);
                    const bool backwardSame = !(motion & MbBackward)
                        || (mb.backward[0] == backwardPredictor_[0]
                            && mb.backward[1] == backwardPredictor_[1]);
                    mb.skipped = forwardSame && backwardSame;
                }
            }
            if (mb.skipped) {
                std::fill(std::begin(dcPredictor_), std::end(dcPredictor_), 0);
                reconstructMacroblock(index, mb, prediction, reconstructed);
                continue;
            }
            // Only edge macroblocks get here, as the others of this kind were skipped. A P
            // macroblock has no type with neither a vector nor a pattern.
            if (type == PictureType::P && !intra && motion == 0 && mb.codedBlockPattern == 0) {
                mb.mbType |= MbForward; // sent as forward predicted with a zero vector
                mb.forward[0] = mb.forward[1] = 0;
            }
            if (auto put = putMacroblock(type, index, mb, index - previousAddress, search); !put)
                return put;
            previousAddress = index;
            // A decoder resets the vector predictors after an intra macroblock, and the DC
            // predictors after one that is not.
            if (intra) {
                forwardPredictor_[0] = forwardPredictor_[1] = 0;
                backwardPredictor_[0] = backwardPredictor_[1] = 0;
                previousFlags = -1;
            } else {
                std::fill(std::begin(dcPredictor_), std::end(dcPredictor_), 0);
                // A P macroblock with a pattern alone stands for a zero vector, and the decoder
                // resets its predictor.
                if (type == PictureType::P && !(mb.mbType & MbForward))
                    forwardPredictor_[0] = forwardPredictor_[1] = 0;
                previousFlags = mb.mbType & (MbForward | MbBackward);
            }
            reconstructMacroblock(index, mb, prediction, reconstructed);
        }
    }
    // Only now is the picture's full size known; the next picture of this type starts from what is
    // worked out here.
    rate_.endPicture(bitCount());
    return {};
}

// Takes the pictures in coding order, an anchor before the two B pictures displayed ahead of it:
// display numbers 0, 3, 1, 2, 6, 4, 5. The old and the new anchor are held as source, sums and
// reconstruction. B pictures share one set of buffers, overwritten each time, as nothing is
// predicted from them.
Result<VideoOutcome> SequenceEncoder::run()
{
    const int width = columns_ * 16;
    const int height = rows_ * 16;
    YuvPicture oldSource, newSource, oldReconstructed, newReconstructed, bSource, bReconstructed,
        prediction;
    for (YuvPicture* picture : {&oldSource, &newSource, &oldReconstructed, &newReconstructed,
             &bSource, &bReconstructed, &prediction})
        picture->allocate(width, height);
    BlockSums oldSums, newSums;

    const int n = params_.gopSize;
    const int m = anchorDistance;
    const int total = params_.pictureCount;
    putSequenceHeader();
    int f0 = 0;
    for (int i = 0; i < total; ++i) {
        if (progress_.picture && !progress_.picture(i, total))
            return fail("the conversion was stopped");
        f0 = std::max(0, n * ((i + m - 1) / n) - (m - 1));
        PictureType type = PictureType::B;
        int displayNumber = i - 1;
        PictureSearch search;
        YuvPicture* source = &bSource;
        YuvPicture* reconstructed = &bReconstructed;
        if (i == 0 || (i - 1) % m == 0) {
            // The last new anchor becomes the old one, and the buffers of the one before are
            // filled again.
            std::swap(oldSource, newSource);
            std::swap(oldSums, newSums);
            std::swap(oldReconstructed, newReconstructed);
            // The last anchor moves up when less than a full step remains: of 3 pictures, the
            // second one coded is number 2.
            displayNumber = std::min(i == 0 ? 0 : i + m - 1, total - 1);
            source = &newSource;
            reconstructed = &newReconstructed;
            if (i == f0) {
                type = PictureType::I;
                const bool firstGop = i == 0;
                // The first group lacks the two leading B pictures: with n = 15 it has 13
                // pictures, an I, 4 P and 8 B, and a full later one has 15, with 10 B. The end of
                // the video can cut a group short.
                const int count = std::min(firstGop ? n - (m - 1) : n, total - f0);
                const int pCount = (firstGop ? (count + 2 * (m - 1)) / m : (count + m - 1) / m) - 1;
                rate_.startGop(pCount, count - pCount - 1);
                putGopHeader(f0, firstGop);
            } else {
                type = PictureType::P;
                search = searchFor(params_.searchPreset, type, 0);
            }
        } else {
            // The last argument is the B picture's distance from the old anchor, 1 or 2.
            search = searchFor(params_.searchPreset, type, (i - 2) % m + 1);
        }
        if (type == PictureType::I) {
            search.forward.fCode = 15;
            search.backward.fCode = 15;
        }
        if (auto read = readFrame(displayNumber, *source); !read)
            return fail(read.error());
        if (source == &newSource)
            newSums.compute(newSource);
        // Comes after the group header and before the picture's, so a picture's size takes in its
        // own header but not the group's.
        rate_.startPicture(type, *source, bitCount());
        putPictureHeader(type, displayNumber - f0, search);
        estimateMotion({oldSource, oldSums}, {newSource, newSums}, oldReconstructed,
            newReconstructed, *source, type, search, macroblocks_);
        buildPrediction(oldReconstructed, newReconstructed, type, macroblocks_, prediction);
        if (auto coded = codePicture(type, search, *source, prediction, *reconstructed); !coded)
            return fail(coded.error());
        if (auto flushed = flush(); !flushed)
            return fail(flushed.error());
        if (progress_.reconstructed)
            progress_.reconstructed(displayNumber, *reconstructed);
    }
    putStartCode(0xB7);
    if (auto flushed = flush(); !flushed)
        return fail(flushed.error());
    return VideoOutcome{total, paddedFrames_};
}

} // namespace

// The stream goes to an AtomicFile that is committed only after the last picture and the end code
// are written; a failure or a stop returns before that.
Result<VideoOutcome> encodeVideo(FrameSource& source, const VideoCodingParams& params,
    const std::filesystem::path& target, const VideoProgress& progress)
{
    auto file = AtomicFile::create(target);
    if (!file)
        return fail(file.error());
    SequenceEncoder encoder(source, params, *file, progress);
    auto outcome = encoder.run();
    if (!outcome)
        return outcome;
    if (auto committed = file->commit(AtomicFile::Durability::Unsynced); !committed)
        return fail(committed.error());
    return outcome;
}

} // namespace zel::zavi
