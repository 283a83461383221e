// Block matching: an exhaustive spiral search on the source anchors, refined to half pels on the
// reconstructed ones, and the motion-compensated prediction that a decoder forms the same way.
#include "video/zavi/VideoInternal.h"
#include "video/zavi/VideoTables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zel::zavi {

namespace {

// f_code and range for: P forward, first B forward, first B backward, second B forward, second
// B backward.
constexpr std::array<std::array<SearchRange, 5>, 5> presets{{
    {{{2, 11}, {1, 3}, {1, 7}, {1, 7}, {1, 3}}},
    {{{2, 15}, {1, 7}, {2, 15}, {2, 15}, {1, 7}}},
    {{{3, 31}, {2, 15}, {3, 31}, {3, 31}, {2, 15}}},
    {{{4, 63}, {3, 31}, {4, 63}, {4, 63}, {3, 31}}},
    {{{4, 63}, {4, 63}, {4, 63}, {4, 63}, {4, 63}}},
}};

constexpr int noLimit = 65536;
constexpr int intraThreshold = 2304; // 9 x 256

#if defined(__SSE2__)

// A row of 16 or 8 samples, and its store.
template <int Width> inline __m128i loadRow(const uint8_t* at)
{
    if constexpr (Width == 16)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    else
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
}

template <int Width> inline void storeRow(uint8_t* at, __m128i row)
{
    if constexpr (Width == 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), row);
    else
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at), row);
}

// The reference samples of a row at a half-pel position, as a decoder forms them: the average
// (a + b + 1) >> 1 of two neighbours, or (a + b + c + d + 2) >> 2 of four.
template <int Width, bool Horizontal, bool Vertical>
inline __m128i interpolatedRow(const uint8_t* at, int stride)
{
    const __m128i a = loadRow<Width>(at);
    if constexpr (!Horizontal && !Vertical) {
        return a;
    } else if constexpr (Horizontal && !Vertical) {
        return _mm_avg_epu8(a, loadRow<Width>(at + 1));
    } else if constexpr (!Horizontal) {
        return _mm_avg_epu8(a, loadRow<Width>(at + stride));
    } else {
        const __m128i zero = _mm_setzero_si128();
        const __m128i b = loadRow<Width>(at + 1);
        const __m128i c = loadRow<Width>(at + stride);
        const __m128i d = loadRow<Width>(at + stride + 1);
        const __m128i two = _mm_set1_epi16(2);
        auto sum = [&](auto unpack) {
            const __m128i total = _mm_add_epi16(_mm_add_epi16(unpack(a, zero), unpack(b, zero)),
                _mm_add_epi16(unpack(c, zero), unpack(d, zero)));
            return _mm_srli_epi16(_mm_add_epi16(total, two), 2);
        };
        const __m128i low = sum([](__m128i x, __m128i y) { return _mm_unpacklo_epi8(x, y); });
        const __m128i high = sum([](__m128i x, __m128i y) { return _mm_unpackhi_epi8(x, y); });
        return _mm_packus_epi16(low, high);
    }
}

template <int Width, bool Horizontal, bool Vertical>
void fetchRows(const uint8_t* at, int stride, uint8_t* out)
{
    for (int row = 0; row < Width; ++row, at += stride, out += Width)
        storeRow<Width>(out, interpolatedRow<Width, Horizontal, Vertical>(at, stride));
}

template <int Width>
void fetchBlock(const uint8_t* at, int stride, bool halfH, bool halfV, uint8_t* out)
{
    if (!halfH && !halfV)
        fetchRows<Width, false, false>(at, stride, out);
    else if (halfH && !halfV)
        fetchRows<Width, true, false>(at, stride, out);
    else if (!halfH)
        fetchRows<Width, false, true>(at, stride, out);
    else
        fetchRows<Width, true, true>(at, stride, out);
}

#endif

// A 16 x 16 (or 8 x 8) reference block at a position in half pels, interpolated into `out`.
void fetch(const uint8_t* plane, int stride, int halfX, int halfY, int size, uint8_t* out)
{
    const uint8_t* at = plane + (halfY >> 1) * stride + (halfX >> 1);
    const bool halfH = halfX & 1;
    const bool halfV = halfY & 1;
#if defined(__SSE2__)
    if (size == 16)
        return fetchBlock<16>(at, stride, halfH, halfV, out);
    if (size == 8)
        return fetchBlock<8>(at, stride, halfH, halfV, out);
#endif
    for (int row = 0; row < size; ++row, at += stride, out += size) {
        const uint8_t* below = at + stride;
        if (!halfH && !halfV)
            std::copy(at, at + size, out);
        else if (halfH && !halfV)
            for (int x = 0; x < size; ++x)
                out[x] = uint8_t((at[x] + at[x + 1] + 1) >> 1);
        else if (!halfH)
            for (int x = 0; x < size; ++x)
                out[x] = uint8_t((at[x] + below[x] + 1) >> 1);
        else
            for (int x = 0; x < size; ++x)
                out[x] = uint8_t((at[x] + at[x + 1] + below[x] + below[x + 1] + 2) >> 2);
    }
}

// Sum of absolute differences of 16 bytes; with SSE2 in one instruction, the same sum.
inline int rowSad(const uint8_t* first, const uint8_t* second)
{
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second));
    const __m128i sums = _mm_sad_epu8(a, b);
    return _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
#else
    int sum = 0;
    for (int x = 0; x < 16; ++x)
        sum += std::abs(first[x] - second[x]);
    return sum;
#endif
}

// Rows of 16 averaged with the next byte or the next row ((a + b + 1) >> 1), then compared.
inline int rowSadAveraged(const uint8_t* first, const uint8_t* other, const uint8_t* second)
{
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(other));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second));
    const __m128i sums = _mm_sad_epu8(_mm_avg_epu8(a, c), b);
    return _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
#else
    int sum = 0;
    for (int x = 0; x < 16; ++x)
        sum += std::abs(((first[x] + other[x] + 1) >> 1) - second[x]);
    return sum;
#endif
}

#if defined(__x86_64__)
// Two rows of 16 in one register, as processors with AVX2 take them.
[[gnu::target("avx2")]] inline __m256i rowPair(const uint8_t* at, int stride)
{
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + stride)), 1);
}

// sadFullPel two rows at a time: the same sums after the same rows.
[[gnu::target("avx2")]] int sadFullPelPairs(
    const uint8_t* reference, const uint8_t* block, int stride, int limit)
{
    __m256i total = _mm256_setzero_si256();
    int sum = 0;
    for (int group = 0; group < 4; ++group) {
        for (int pair = 0; pair < 2; ++pair, reference += 2 * stride, block += 2 * stride)
            total = _mm256_add_epi32(
                total, _mm256_sad_epu8(rowPair(reference, stride), rowPair(block, stride)));
        const __m128i halves
            = _mm_add_epi32(_mm256_castsi256_si128(total), _mm256_extracti128_si256(total, 1));
        sum = _mm_cvtsi128_si32(halves) + _mm_extract_epi16(halves, 4);
        if (sum >= limit)
            return sum;
    }
    return sum;
}

const bool withPairs = __builtin_cpu_supports("avx2");
#endif

// The sum of absolute differences of two 16 x 16 blocks, or a value at or above `limit` as soon
// as the sum of the rows compared so far reaches it.
int sadFullPel(const uint8_t* reference, const uint8_t* block, int stride, int limit)
{
#if defined(__x86_64__)
    if (withPairs)
        return sadFullPelPairs(reference, block, stride, limit);
#endif
#if defined(__SSE2__)
    __m128i total = _mm_setzero_si128();
    int sum = 0;
    for (int group = 0; group < 4; ++group) {
        for (int row = 0; row < 4; ++row, reference += stride, block += stride)
            total = _mm_add_epi32(total,
                _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(reference)),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(block))));
        sum = _mm_cvtsi128_si32(total) + _mm_extract_epi16(total, 4);
        if (sum >= limit)
            return sum;
    }
    return sum;
#else
    int sum = 0;
    for (int row = 0; row < 16; ++row, reference += stride, block += stride) {
        sum += rowSad(reference, block);
        if (sum >= limit)
            return sum;
    }
    return sum;
#endif
}

#if defined(__SSE2__)
// The squared differences of 16 samples, added in 32-bit lanes.
inline __m128i rowSquares(__m128i predicted, __m128i block)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low
        = _mm_sub_epi16(_mm_unpacklo_epi8(predicted, zero), _mm_unpacklo_epi8(block, zero));
    const __m128i high
        = _mm_sub_epi16(_mm_unpackhi_epi8(predicted, zero), _mm_unpackhi_epi8(block, zero));
    return _mm_add_epi32(_mm_madd_epi16(low, low), _mm_madd_epi16(high, high));
}

inline int lanesSum(__m128i lanes)
{
    lanes = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, 0x4e));
    lanes = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, 0xb1));
    return _mm_cvtsi128_si32(lanes);
}
#endif

int sseOf(const uint8_t* predicted, const uint8_t* block, int stride)
{
#if defined(__SSE2__)
    __m128i total = _mm_setzero_si128();
    for (int row = 0; row < 16; ++row, predicted += 16, block += stride)
        total = _mm_add_epi32(total, rowSquares(loadRow<16>(predicted), loadRow<16>(block)));
    return lanesSum(total);
#endif
    int sum = 0;
    for (int row = 0; row < 16; ++row, predicted += 16, block += stride)
        for (int x = 0; x < 16; ++x) {
            const int difference = predicted[x] - block[x];
            sum += difference * difference;
        }
    return sum;
}

// The distance between the block and the reference at a position in half pels, computed
// without copying: sums of absolute or of squared differences.
template <bool Horizontal, bool Vertical, bool Squared>
int distanceAt(const uint8_t* at, int stride, const uint8_t* block)
{
#if defined(__SSE2__)
    __m128i total = _mm_setzero_si128();
    for (int row = 0; row < 16; ++row, at += stride, block += stride) {
        const __m128i predicted = interpolatedRow<16, Horizontal, Vertical>(at, stride);
        const __m128i own = loadRow<16>(block);
        if constexpr (Squared)
            total = _mm_add_epi32(total, rowSquares(predicted, own));
        else
            total = _mm_add_epi32(total, _mm_sad_epu8(predicted, own));
    }
    return lanesSum(total);
#endif
    if constexpr (!Squared && !(Horizontal && Vertical)) {
        int sad = 0;
        for (int row = 0; row < 16; ++row, at += stride, block += stride)
            if constexpr (!Horizontal && !Vertical)
                sad += rowSad(at, block);
            else
                sad += rowSadAveraged(at, Horizontal ? at + 1 : at + stride, block);
        return sad;
    }
    int sum = 0;
    for (int row = 0; row < 16; ++row, at += stride, block += stride)
        for (int x = 0; x < 16; ++x) {
            int predicted;
            if constexpr (!Horizontal && !Vertical)
                predicted = at[x];
            else if constexpr (Horizontal && !Vertical)
                predicted = (at[x] + at[x + 1] + 1) >> 1;
            else if constexpr (!Horizontal)
                predicted = (at[x] + at[x + stride] + 1) >> 1;
            else
                predicted = (at[x] + at[x + 1] + at[x + stride] + at[x + stride + 1] + 2) >> 2;
            const int difference = predicted - block[x];
            sum += Squared ? difference * difference : std::abs(difference);
        }
    return sum;
}

template <bool Squared>
int distance(const YuvPicture& reference, int halfX, int halfY, const uint8_t* block)
{
    const int stride = reference.width;
    const uint8_t* at = reference.y.data() + (halfY >> 1) * stride + (halfX >> 1);
    switch ((halfX & 1) | (halfY & 1) << 1) {
    case 0:
        return distanceAt<false, false, Squared>(at, stride, block);
    case 1:
        return distanceAt<true, false, Squared>(at, stride, block);
    case 2:
        return distanceAt<false, true, Squared>(at, stride, block);
    default:
        return distanceAt<true, true, Squared>(at, stride, block);
    }
}

struct Found
{
    int halfX = 0;
    int halfY = 0;
    int distance = noLimit;
};

// A bit for each of the `count` positions of a row (at most 128) whose block sum lies within
// `bound` of the macroblock's. The row may be read up to 16 sums beyond its end.
void markNear(const uint16_t* sums, int count, int blockSum, int bound, uint64_t* marks)
{
    marks[0] = marks[1] = 0;
#if defined(__SSE2__)
    // Sums and differences fit 16 bits unsigned; a bound beyond them lets every position by.
    const __m128i centre = _mm_set1_epi16(int16_t(blockSum));
    const __m128i limit = _mm_set1_epi16(int16_t(std::min(bound, 65535)));
    auto near = [&](const uint16_t* at) {
        const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i difference
            = _mm_or_si128(_mm_subs_epu16(value, centre), _mm_subs_epu16(centre, value));
        return _mm_cmpeq_epi16(_mm_subs_epu16(difference, limit), _mm_setzero_si128());
    };
    for (int at = 0; at < count; at += 16) {
        const auto bits
            = uint64_t(_mm_movemask_epi8(_mm_packs_epi16(near(sums + at), near(sums + at + 8))));
        marks[at / 64] |= bits << (at % 64);
    }
#else
    for (int at = 0; at < count; ++at)
        if (std::abs(sums[at] - blockSum) <= bound)
            marks[at / 64] |= uint64_t(1) << (at % 64);
#endif
    if (count < 128)
        marks[count / 64] &= (uint64_t(1) << (count % 64)) - 1;
    if (count < 64)
        marks[1] = 0;
}

// The place of an offset in the spiral: the positions of the rings inside its own, then its
// steps along its ring.
int rankOf(int dx, int dy)
{
    const int ring = std::max(std::abs(dx), std::abs(dy));
    const int inner = (2 * ring - 1) * (2 * ring - 1);
    if (dy == -ring && dx < ring)
        return inner + dx + ring;
    if (dx == ring && dy < ring)
        return inner + 2 * ring + dy + ring;
    if (dy == ring && dx > -ring)
        return inner + 4 * ring + ring - dx;
    return inner + 6 * ring + ring - dy;
}

// The widest search, and the spiral's places and offsets over it, made once.
constexpr int widestRange = 63;
constexpr int spiralSide = 2 * widestRange + 1;

struct Spiral
{
    std::array<uint16_t, spiralSide * spiralSide> rankAt; // by offset
    std::array<std::array<int8_t, 2>, spiralSide * spiralSide> offsetAt; // by place
};

const Spiral& spiral()
{
    static const auto made = [] {
        auto table = std::make_unique<Spiral>();
        for (int dy = -widestRange; dy <= widestRange; ++dy)
            for (int dx = -widestRange; dx <= widestRange; ++dx) {
                const int rank = rankOf(dx, dy);
                table->rankAt[size_t((dy + widestRange) * spiralSide + dx + widestRange)]
                    = uint16_t(rank);
                // The centre shares its number with the first place of the first ring, and
                // is never a place to visit.
                if (dx != 0 || dy != 0)
                    table->offsetAt[size_t(rank)] = {int8_t(dx), int8_t(dy)};
            }
        return table;
    }();
    return *made;
}

int spiralRank(int dx, int dy)
{
    return spiral().rankAt[size_t((dy + widestRange) * spiralSide + dx + widestRange)];
}

// The offset at a place of the spiral, the inverse of spiralRank.
std::array<int, 2> spiralOffset(int rank)
{
    const auto& offset = spiral().offsetAt[size_t(rank)];
    return {offset[0], offset[1]};
}

// The best match of the macroblock at (x, y) within the range around it.
Found fullSearch(const AnchorSource& anchor, const YuvPicture& reconstructed, const uint8_t* block,
    int blockSum, int x, int y, int range, std::array<int, 2>& motion,
    const std::array<int, 2>& other, std::vector<uint64_t>& candidates)
{
    const YuvPicture& source = anchor.picture;
    const int stride = source.width;
    const int left = std::max(0, x - range);
    const int right = std::min(source.width - 16, x + range);
    const int top = std::max(0, y - range);
    const int bottom = std::min(source.height - 16, y + range);
    int bestX = x;
    int bestY = y;
    int best = sadFullPel(source.y.data() + y * stride + x, block, stride, noLimit);
    // The spiral visits rings of growing distance from the centre, each from its top-left corner
    // right, down, left and up, and keeps the first of the smallest distances. No position whose
    // block sums differ by more than the distance at the centre or at a probe (the motion found
    // for the macroblock before and for the one above) can be that one. The others are gathered
    // first and then compared in the spiral's order, which finds the same position.
    int bound = best;
    int boundRank = 0; // a position of the same distance that comes after it cannot win
    for (const std::array<int, 2>& probe : {motion, other}) {
        const int probeX = std::clamp(x + probe[0], left, right);
        const int probeY = std::clamp(y + probe[1], top, bottom);
        if (probeX == x && probeY == y)
            continue;
        const int atProbe
            = sadFullPel(source.y.data() + probeY * stride + probeX, block, stride, bound + 1);
        const int rank = spiralRank(probeX - x, probeY - y);
        if (atProbe < bound || (atProbe == bound && boundRank > 0 && rank < boundRank)) {
            bound = atProbe;
            boundRank = rank;
        }
    }
    // A bit for each place of the spiral that is to be compared, so that they come out in order.
    const int places = (2 * range + 1) * (2 * range + 1);
    candidates.assign(size_t(places + 63) / 64, 0);
    const int width = right - left + 1;
    // The centre wins its ties: beside it only a strictly smaller sum difference can win.
    const int widest = boundRank == 0 ? bound - 1 : bound;
    uint64_t near[2];
    for (int py = top; py <= bottom && widest >= 0; ++py) {
        markNear(anchor.sums.row(py) + left, width, blockSum, widest, near);
        for (int word = 0; word < 2; ++word)
            for (uint64_t bits = near[word]; bits; bits &= bits - 1) {
                const int px = left + 64 * word + std::countr_zero(bits);
                const int difference = std::abs(anchor.sums.at(px, py) - blockSum);
                if (difference > bound || (difference == bound && boundRank == 0)
                    || (px == x && py == y))
                    continue;
                const int rank = spiralRank(px - x, py - y);
                if (difference < bound || rank <= boundRank)
                    candidates[size_t(rank / 64)] |= uint64_t(1) << (rank % 64);
            }
    }
    for (size_t word = 0; word < candidates.size(); ++word)
        for (uint64_t bits = candidates[word]; bits; bits &= bits - 1) {
            const auto [dx, dy] = spiralOffset(int(64 * word) + std::countr_zero(bits));
            const int px = x + dx;
            const int py = y + dy;
            if (std::abs(anchor.sums.at(px, py) - blockSum) >= best)
                continue;
            const int distance
                = sadFullPel(source.y.data() + py * stride + px, block, stride, best);
            if (distance < best) {
                best = distance;
                bestX = px;
                bestY = py;
            }
        }

    Found found;
    const int maxX = (source.width - 16) * 2;
    const int maxY = (source.height - 16) * 2;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int hx = bestX * 2 + dx;
            const int hy = bestY * 2 + dy;
            if (hx < 0 || hy < 0 || hx > maxX || hy > maxY)
                continue;
            const int sad = distance<false>(reconstructed, hx, hy, block);
            if (sad < found.distance)
                found = {hx, hy, sad};
        }
    motion = {bestX - x, bestY - y};
    return found;
}

int sseAt(const YuvPicture& reference, int halfX, int halfY, const uint8_t* block)
{
    return distance<true>(reference, halfX, halfY, block);
}

int sseInterpolated(const YuvPicture& forward, const Found& f, const YuvPicture& backward,
    const Found& b, const uint8_t* block)
{
    uint8_t first[256];
    uint8_t second[256];
    fetch(forward.y.data(), forward.width, f.halfX, f.halfY, 16, first);
    fetch(backward.y.data(), backward.width, b.halfX, b.halfY, 16, second);
    for (int index = 0; index < 256; ++index)
        first[index] = uint8_t((first[index] + second[index] + 1) >> 1);
    return sseOf(first, block, forward.width);
}

// One plane of a macroblock's prediction; `average` folds it into what is already there.
void predictPlane(const uint8_t* reference, int stride, int size, int x, int y, int vectorX,
    int vectorY, bool average, uint8_t* out)
{
    uint8_t predicted[256];
    fetch(reference, stride, x * 2 + vectorX, y * 2 + vectorY, size, predicted);
#if defined(__SSE2__)
    auto place = [&]<int Width>() {
        for (int row = 0; row < Width; ++row) {
            const __m128i value = loadRow<Width>(predicted + row * Width);
            uint8_t* target = out + row * stride;
            storeRow<Width>(target, average ? _mm_avg_epu8(loadRow<Width>(target), value) : value);
        }
    };
    if (size == 16)
        return place.template operator()<16>();
    if (size == 8)
        return place.template operator()<8>();
#endif
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
            uint8_t& target = out[row * stride + column];
            const uint8_t value = predicted[row * size + column];
            target = average ? uint8_t((target + value + 1) >> 1) : value;
        }
}

void predictMacroblock(const YuvPicture& reference, int x, int y, const int* vector, bool average,
    YuvPicture& prediction)
{
    const int offset = y * prediction.width + x;
    predictPlane(reference.y.data(), reference.width, 16, x, y, vector[0], vector[1], average,
        prediction.y.data() + offset);
    // Chroma halves each component, truncating toward zero.
    const int chromaX = vector[0] / 2;
    const int chromaY = vector[1] / 2;
    const int chromaStride = reference.width / 2;
    const int chromaOffset = (y / 2) * chromaStride + x / 2;
    predictPlane(reference.cb.data(), chromaStride, 8, x / 2, y / 2, chromaX, chromaY, average,
        prediction.cb.data() + chromaOffset);
    predictPlane(reference.cr.data(), chromaStride, 8, x / 2, y / 2, chromaX, chromaY, average,
        prediction.cr.data() + chromaOffset);
}

} // namespace

PictureSearch searchFor(int preset, PictureType type, int bPosition)
{
    const auto& row = presets[size_t(std::clamp(preset, 0, 4))];
    if (type == PictureType::P)
        return {row[0], {1, 0}};
    if (type == PictureType::B)
        return bPosition == 1 ? PictureSearch{row[1], row[2]} : PictureSearch{row[3], row[4]};
    return {};
}

BlockMoments momentsOf(const uint8_t* block, int stride)
{
    BlockMoments moments;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i sums = zero;
    __m128i squares = zero;
    for (int row = 0; row < 16; ++row, block += stride) {
        const __m128i samples = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        sums = _mm_add_epi32(sums, _mm_sad_epu8(samples, zero));
        const __m128i low = _mm_unpacklo_epi8(samples, zero);
        const __m128i high = _mm_unpackhi_epi8(samples, zero);
        squares = _mm_add_epi32(
            squares, _mm_add_epi32(_mm_madd_epi16(low, low), _mm_madd_epi16(high, high)));
    }
    moments.sum = _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    moments.squares = lanesSum(squares);
#else
    for (int row = 0; row < 16; ++row, block += stride)
        for (int x = 0; x < 16; ++x) {
            moments.sum += block[x];
            moments.squares += block[x] * block[x];
        }
#endif
    return moments;
}

void BlockSums::compute(const YuvPicture& picture)
{
    const int width = picture.width;
    const int height = picture.height;
    across_ = width - 15;
    rows_.resize(size_t(across_) * size_t(height));
    // Room for the 16 sums that a row's last comparison reads beyond its end.
    sums_.resize(size_t(across_) * size_t(height - 15) + 16);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = picture.y.data() + size_t(y) * size_t(width);
        uint16_t* out = rows_.data() + size_t(y) * size_t(across_);
        int sum = 0;
        for (int x = 0; x < 16; ++x)
            sum += row[x];
        out[0] = uint16_t(sum);
        for (int x = 1; x < across_; ++x) {
            sum += row[x + 15] - row[x - 1];
            out[x] = uint16_t(sum);
        }
    }
    for (int x = 0; x < across_; ++x) {
        int sum = 0;
        for (int y = 0; y < 16; ++y)
            sum += rows_[size_t(y) * size_t(across_) + size_t(x)];
        sums_[size_t(x)] = uint16_t(sum);
    }
    for (int y = 1; y < height - 15; ++y) {
        const uint16_t* entering = rows_.data() + size_t(y + 15) * size_t(across_);
        const uint16_t* leaving = rows_.data() + size_t(y - 1) * size_t(across_);
        const uint16_t* above = sums_.data() + size_t(y - 1) * size_t(across_);
        uint16_t* out = sums_.data() + size_t(y) * size_t(across_);
        for (int x = 0; x < across_; ++x)
            out[x] = uint16_t(above[x] + entering[x] - leaving[x]);
    }
}

void estimateMotion(const AnchorSource& oldSource, const AnchorSource& newSource,
    const YuvPicture& oldReconstructed, const YuvPicture& newReconstructed,
    const YuvPicture& current, PictureType type, const PictureSearch& search,
    std::vector<MacroblockInfo>& macroblocks)
{
    const int columns = current.width / 16;
    const int stride = current.width;
    std::vector<uint64_t> candidates;
    // The whole-pel motion found in each direction for each column: of the row above, and
    // before a macroblock's column, of its own row.
    std::vector<std::array<int, 2>> forwardMotion(static_cast<size_t>(columns));
    std::vector<std::array<int, 2>> backwardMotion(static_cast<size_t>(columns));
    for (size_t index = 0; index < macroblocks.size(); ++index) {
        MacroblockInfo& mb = macroblocks[index];
        const int column = int(index) % columns;
        const int x = column * 16;
        const int y = int(index) / columns * 16;
        const uint8_t* block = current.y.data() + y * stride + x;
        // The sum of squares minus the square of the sum / 256.
        const BlockMoments moments = momentsOf(block, stride);
        const int variance = int(moments.squares - ((int64_t(moments.sum) * moments.sum) >> 8));
        const int blockSum = moments.sum;
        mb = MacroblockInfo{};
        mb.variance = variance;
        if (type == PictureType::I) {
            mb.mbType = MbIntra;
            continue;
        }
        const Found forward = fullSearch(oldSource, oldReconstructed, block, blockSum, x, y,
            search.forward.range, forwardMotion[size_t(column)],
            forwardMotion[size_t(std::max(column - 1, 0))], candidates);
        const int vmcForward = sseAt(oldReconstructed, forward.halfX, forward.halfY, block);
        if (type == PictureType::P) {
            if (vmcForward > variance && vmcForward >= intraThreshold) {
                mb.mbType = MbIntra;
                continue;
            }
            const int vz = sseAt(oldReconstructed, x * 2, y * 2, block);
            if (4 * vz > 5 * vmcForward && vz >= intraThreshold) {
                mb.mbType = MbForward;
                mb.forward[0] = forward.halfX - 2 * x;
                mb.forward[1] = forward.halfY - 2 * y;
                mb.variance = vmcForward;
            } else {
                mb.mbType = 0;
                mb.variance = vz;
            }
            continue;
        }
        const Found backward = fullSearch(newSource, newReconstructed, block, blockSum, x, y,
            search.backward.range, backwardMotion[size_t(column)],
            backwardMotion[size_t(std::max(column - 1, 0))], candidates);
        const int vmcBackward = sseAt(newReconstructed, backward.halfX, backward.halfY, block);
        const int vmcBoth
            = sseInterpolated(oldReconstructed, forward, newReconstructed, backward, block);
        int vmc = 0;
        if (vmcForward <= vmcBackward && vmcForward <= vmcBoth) {
            mb.mbType = MbForward;
            vmc = vmcForward;
        } else if (vmcBackward <= vmcBoth) {
            mb.mbType = MbBackward;
            vmc = vmcBackward;
        } else {
            mb.mbType = MbForward | MbBackward;
            vmc = vmcBoth;
        }
        if (vmc > variance && vmc >= intraThreshold) {
            mb.mbType = MbIntra;
            continue;
        }
        mb.forward[0] = forward.halfX - 2 * x;
        mb.forward[1] = forward.halfY - 2 * y;
        mb.backward[0] = backward.halfX - 2 * x;
        mb.backward[1] = backward.halfY - 2 * y;
        mb.variance = vmc;
    }
}

void buildPrediction(const YuvPicture& oldReconstructed, const YuvPicture& newReconstructed,
    PictureType type, const std::vector<MacroblockInfo>& macroblocks, YuvPicture& prediction)
{
    const int columns = prediction.width / 16;
    for (size_t index = 0; index < macroblocks.size(); ++index) {
        const MacroblockInfo& mb = macroblocks[index];
        const int x = int(index) % columns * 16;
        const int y = int(index) / columns * 16;
        if (mb.mbType & MbIntra) {
            for (int row = 0; row < 16; ++row)
                std::fill_n(prediction.y.data() + (y + row) * prediction.width + x, 16, 128);
            const int chromaStride = prediction.width / 2;
            for (int row = 0; row < 8; ++row) {
                const int at = (y / 2 + row) * chromaStride + x / 2;
                std::fill_n(prediction.cb.data() + at, 8, 128);
                std::fill_n(prediction.cr.data() + at, 8, 128);
            }
            continue;
        }
        const bool forward = (mb.mbType & MbForward) || type == PictureType::P;
        const bool backward = (mb.mbType & MbBackward) != 0;
        static constexpr int zero[2] = {0, 0};
        if (forward)
            predictMacroblock(oldReconstructed, x, y, (mb.mbType & MbForward) ? mb.forward : zero,
                false, prediction);
        if (backward)
            predictMacroblock(newReconstructed, x, y, mb.backward, forward, prediction);
    }
}

} // namespace zel::zavi
