/*
 * Transforms 8x8 blocks of 16-bit values into frequency coefficients and back, in place, with a
 * pass over the rows and then one over the columns. The cosine matrix is computed in double
 * precision on first use, and a 14-bit integer matrix is rounded from it. The integer forward
 * transform multiplies by the integer matrix, with SSE2 where the target has it and in plain loops
 * otherwise; the floating-point one uses the double matrix directly. The inverse reads neither: it
 * is a butterfly with constants of its own, whose row pass leaves enlarged values that its column
 * pass scales back.
 */
#include "video/zavi/Dct.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zel::zavi {

namespace {

// c[k][n] = a(k) cos((2n + 1) k pi / 16), a(0) = sqrt(1/8), a(k) = 1/2.
const std::array<std::array<double, 8>, 8>& cosines()
{
    static const auto table = [] {
        std::array<std::array<double, 8>, 8> c{};
        for (int k = 0; k < 8; ++k)
            for (int n = 0; n < 8; ++n)
                c[size_t(k)][size_t(n)] = (k == 0 ? std::sqrt(0.125) : 0.5)
                    * std::cos((2 * n + 1) * k * std::numbers::pi / 16);
        return c;
    }();
    return table;
}

// The same matrix in 14 fractional bits.
const std::array<std::array<int16_t, 8>, 8>& integerCosines()
{
    static const auto table = [] {
        std::array<std::array<int16_t, 8>, 8> c{};
        // Rounds to the nearest: 0.353553 x 16384 = 5792.6 becomes 5793. The largest entry, about
        // 0.4904, becomes 8035, well inside 16 bits.
        for (size_t k = 0; k < 8; ++k)
            for (size_t n = 0; n < 8; ++n)
                c[k][n] = int16_t(std::floor(cosines()[k][n] * 16384 + 0.499999));
        return c;
    }();
    return table;
}

// The constants of the inverse transform: 2048 x sqrt(2) x cos(k pi / 16).
constexpr int W1 = 2841;
constexpr int W2 = 2676;
constexpr int W3 = 2408;
constexpr int W5 = 1609;
constexpr int W6 = 1108;
constexpr int W7 = 565;

// The signed nine-bit range, wide enough for the difference of two 8-bit samples.
int limit(int value)
{
    return value < -256 ? -256 : value > 255 ? 255 : value;
}

// One-dimensional inverse of a row, in place. The results come out 8 x sqrt(8) times the
// orthonormal ones; inverseColumn divides by the same factor, so the two only make sense together.
void inverseRow(int16_t* row)
{
    // The cosine for k = 4 times sqrt(2) is exactly 1, so this coefficient needs only the factor
    // 2048, a shift by 11.
    int x1 = row[4] << 11;
    int x2 = row[6];
    int x3 = row[2];
    int x4 = row[1];
    int x5 = row[7];
    int x6 = row[5];
    int x7 = row[3];
    // With only row[0] set, the full path would give ((row[0] << 11) + 128) >> 8, which is exactly
    // row[0] * 8, so the shortcut changes no result.
    if (!(x1 | x2 | x3 | x4 | x5 | x6 | x7)) {
        const int16_t dc = int16_t(row[0] * 8);
        for (int index = 0; index < 8; ++index)
            row[index] = dc;
        return;
    }
    // 128 is half of the final divisor 256. Added here once, it reaches all eight outputs through
    // the sums below and rounds them.
    int x0 = (row[0] << 11) + 128;
    // Odd part.
    int x8 = W7 * (x4 + x5);
    // The shared product x8 saves a multiplication per rotation: x4 becomes W1 * x4 + W7 * x5, and
    // x5 becomes W7 * x4 - W1 * x5, both in terms of the old values.
    x4 = x8 + (W1 - W7) * x4;
    x5 = x8 - (W1 + W7) * x5;
    x8 = W3 * (x6 + x7);
    x6 = x8 - (W3 - W5) * x6;
    x7 = x8 - (W3 + W5) * x7;
    // Even part.
    x8 = x0 + x1;
    x0 -= x1;
    x1 = W6 * (x3 + x2);
    x2 = x1 - (W2 + W6) * x2;
    x3 = x1 + (W2 - W6) * x3;
    x1 = x4 + x6;
    x4 -= x6;
    x6 = x5 + x7;
    x5 -= x7;
    x7 = x8 + x3;
    x8 -= x3;
    x3 = x0 + x2;
    x0 -= x2;
    // 181 / 256 approximates 1 / sqrt(2). x2 is free for reuse only because the two lines before
    // have already consumed it.
    x2 = (181 * (x4 + x5) + 128) >> 8;
    x4 = (181 * (x4 - x5) + 128) >> 8;
    row[0] = int16_t((x7 + x1) >> 8);
    row[1] = int16_t((x3 + x2) >> 8);
    row[2] = int16_t((x0 + x4) >> 8);
    row[3] = int16_t((x8 + x6) >> 8);
    row[4] = int16_t((x8 - x6) >> 8);
    row[5] = int16_t((x0 - x4) >> 8);
    row[6] = int16_t((x3 - x2) >> 8);
    row[7] = int16_t((x7 - x1) >> 8);
}

// The same butterfly over samples eight apart. It expects the output of inverseRow and ends with
// limited samples.
void inverseColumn(int16_t* column)
{
    int x1 = column[8 * 4] << 8;
    int x2 = column[8 * 6];
    int x3 = column[8 * 2];
    int x4 = column[8 * 1];
    int x5 = column[8 * 7];
    int x6 = column[8 * 5];
    int x7 = column[8 * 3];
    if (!(x1 | x2 | x3 | x4 | x5 | x6 | x7)) {
        // Equals the full path, ((column[0] << 8) + 8192) >> 14. A lone coefficient of 64 leaves
        // inverseRow as 512, and (512 + 32) >> 6 gives 8, its orthonormal value 64 / 8.
        const int16_t dc = int16_t(limit((column[0] + 32) >> 6));
        for (int index = 0; index < 8; ++index)
            column[8 * index] = dc;
        return;
    }
    // The scale here is 256 instead of 2048, so the products below drop three bits, each rounded
    // by the added 4, to match. 8192 is half of the final divisor 1 << 14.
    int x0 = (column[0] << 8) + 8192;
    int x8 = W7 * (x4 + x5) + 4;
    x4 = (x8 + (W1 - W7) * x4) >> 3;
    x5 = (x8 - (W1 + W7) * x5) >> 3;
    x8 = W3 * (x6 + x7) + 4;
    x6 = (x8 - (W3 - W5) * x6) >> 3;
    x7 = (x8 - (W3 + W5) * x7) >> 3;
    x8 = x0 + x1;
    x0 -= x1;
    x1 = W6 * (x3 + x2) + 4;
    x2 = (x1 - (W2 + W6) * x2) >> 3;
    x3 = (x1 + (W2 - W6) * x3) >> 3;
    x1 = x4 + x6;
    x4 -= x6;
    x6 = x5 + x7;
    x5 -= x7;
    x7 = x8 + x3;
    x8 -= x3;
    x3 = x0 + x2;
    x0 -= x2;
    x2 = (181 * (x4 + x5) + 128) >> 8;
    x4 = (181 * (x4 - x5) + 128) >> 8;
    column[8 * 0] = int16_t(limit((x7 + x1) >> 14));
    column[8 * 1] = int16_t(limit((x3 + x2) >> 14));
    column[8 * 2] = int16_t(limit((x0 + x4) >> 14));
    column[8 * 3] = int16_t(limit((x8 + x6) >> 14));
    column[8 * 4] = int16_t(limit((x8 - x6) >> 14));
    column[8 * 5] = int16_t(limit((x0 - x4) >> 14));
    column[8 * 6] = int16_t(limit((x3 - x2) >> 14));
    column[8 * 7] = int16_t(limit((x7 - x1) >> 14));
}

} // namespace

#if defined(__SSE2__)

namespace {

// The matrix as pmaddwd takes it: for each pair of inputs (n = 2p, 2p + 1) and each half of the
// outputs (k = 4h .. 4h + 3), the two coefficients of every output side by side.
struct PairedCosines
{
    // The alignment is required by _mm_load_si128 in transformRows, which may fault on an address
    // that is not a multiple of 16.
    alignas(16) int16_t weights[4][2][8];

    PairedCosines()
    {
        // For example, pair 1, half 1, output 2, second 0 puts the coefficient k = 6, n = 2 at
        // weights[1][1][4].
        for (size_t pair = 0; pair < 4; ++pair)
            for (size_t half = 0; half < 2; ++half)
                for (size_t output = 0; output < 4; ++output)
                    for (size_t second = 0; second < 2; ++second)
                        weights[pair][half][2 * output + second]
                            = integerCosines()[4 * half + output][2 * pair + second];
    }
};

// One pass: each row of `in` times the matrix, rounded, stored as the column of `out`. The sums
// are the same 32-bit integers as one product at a time; only the last step narrows them, and
// they fit 16 bits, so the saturating pack keeps them as they are.
void transformRows(const int16_t* in, int16_t* out)
{
    static const PairedCosines paired;
    __m128i rows[8];
    for (int row = 0; row < 8; ++row) {
        const __m128i samples = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + row * 8));
        // Each register repeats one pair of neighbouring samples four times, so a single pmaddwd
        // adds that pair's share to four outputs.
        const __m128i pairs[4]
            = {_mm_shuffle_epi32(samples, 0x00), _mm_shuffle_epi32(samples, 0x55),
                _mm_shuffle_epi32(samples, 0xaa), _mm_shuffle_epi32(samples, 0xff)};
        __m128i halves[2];
        for (int half = 0; half < 2; ++half) {
            // Half of 1 << 14, so that the arithmetic shift rounds to nearest with halves upwards:
            // 1.5 becomes 2 and -1.5 becomes -1.
            __m128i total = _mm_set1_epi32(8192);
            for (int pair = 0; pair < 4; ++pair)
                total = _mm_add_epi32(total,
                    _mm_madd_epi16(pairs[pair],
                        _mm_load_si128(
                            reinterpret_cast<const __m128i*>(paired.weights[pair][half]))));
            halves[half] = _mm_srai_epi32(total, 14);
        }
        rows[row] = _mm_packs_epi32(halves[0], halves[1]);
    }
    // The eight rows of results turned into columns.
    const __m128i a0 = _mm_unpacklo_epi16(rows[0], rows[1]);
    const __m128i a1 = _mm_unpackhi_epi16(rows[0], rows[1]);
    const __m128i a2 = _mm_unpacklo_epi16(rows[2], rows[3]);
    const __m128i a3 = _mm_unpackhi_epi16(rows[2], rows[3]);
    const __m128i a4 = _mm_unpacklo_epi16(rows[4], rows[5]);
    const __m128i a5 = _mm_unpackhi_epi16(rows[4], rows[5]);
    const __m128i a6 = _mm_unpacklo_epi16(rows[6], rows[7]);
    const __m128i a7 = _mm_unpackhi_epi16(rows[6], rows[7]);
    // The interleaving widens from 16 to 32 to 64 bits. b0 holds outputs 0 and 1 of rows 0 to 3,
    // b4 those of rows 4 to 7, and their low halves joined are output 0 of all eight rows.
    const __m128i b0 = _mm_unpacklo_epi32(a0, a2);
    const __m128i b1 = _mm_unpackhi_epi32(a0, a2);
    const __m128i b2 = _mm_unpacklo_epi32(a1, a3);
    const __m128i b3 = _mm_unpackhi_epi32(a1, a3);
    const __m128i b4 = _mm_unpacklo_epi32(a4, a6);
    const __m128i b5 = _mm_unpackhi_epi32(a4, a6);
    const __m128i b6 = _mm_unpacklo_epi32(a5, a7);
    const __m128i b7 = _mm_unpackhi_epi32(a5, a7);
    const __m128i columns[8] = {_mm_unpacklo_epi64(b0, b4), _mm_unpackhi_epi64(b0, b4),
        _mm_unpacklo_epi64(b1, b5), _mm_unpackhi_epi64(b1, b5), _mm_unpacklo_epi64(b2, b6),
        _mm_unpackhi_epi64(b2, b6), _mm_unpacklo_epi64(b3, b7), _mm_unpackhi_epi64(b3, b7)};
    for (int k = 0; k < 8; ++k)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * 8), columns[k]);
}

} // namespace

// Each pass transposes, so two of them restore the row-by-row order. A flat block of 100 gives 283
// after the first pass and 800 in block[0] after the second.
void forwardDctInteger(int16_t* block)
{
    int16_t rows[64];
    transformRows(block, rows); // stored by column
    transformRows(rows, block);
}

#else

// Same sums and rounding as the SSE2 version. The casts wrap where the pack saturates, so the two
// agree as long as the results fit 16 bits.
void forwardDctInteger(int16_t* block)
{
    // The transposed matrix, so that each input sample adds to all eight sums at once.
    static const auto transposed = [] {
        std::array<std::array<int32_t, 8>, 8> t{};
        for (size_t k = 0; k < 8; ++k)
            for (size_t n = 0; n < 8; ++n)
                t[n][k] = integerCosines()[k][n];
        return t;
    }();
    int16_t rows[64];
    for (int i = 0; i < 8; ++i) {
        int32_t sums[8] = {};
        for (int n = 0; n < 8; ++n) {
            const int32_t x = block[i * 8 + n];
            for (int k = 0; k < 8; ++k)
                sums[k] += x * transposed[size_t(n)][size_t(k)];
        }
        for (int k = 0; k < 8; ++k)
            rows[k * 8 + i] = int16_t((sums[k] + 8192) >> 14); // stored by column
    }
    // The second pass reads only `rows`, so `block` can be overwritten as it goes.
    for (int j = 0; j < 8; ++j) {
        int32_t sums[8] = {};
        for (int n = 0; n < 8; ++n) {
            const int32_t x = rows[j * 8 + n];
            for (int k = 0; k < 8; ++k)
                sums[k] += x * transposed[size_t(n)][size_t(k)];
        }
        for (int k = 0; k < 8; ++k)
            block[k * 8 + j] = int16_t((sums[k] + 8192) >> 14);
    }
}

#endif

// Keeps the row results unrounded and rounds once at the end, so it can differ slightly from the
// integer version, which rounds after both passes.
void forwardDctFloat(int16_t* block)
{
    const auto& c = cosines();
    double rows[64];
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 8; ++k) {
            double sum = 0;
            for (int n = 0; n < 8; ++n)
                sum += block[i * 8 + n] * c[size_t(k)][size_t(n)];
            rows[i * 8 + k] = sum;
        }
    for (int j = 0; j < 8; ++j)
        for (int k = 0; k < 8; ++k) {
            double sum = 0;
            for (int n = 0; n < 8; ++n)
                sum += rows[n * 8 + j] * c[size_t(k)][size_t(n)];
            // An exact half goes down here, 2.5 to 2 and -2.5 to -3, while the integer version
            // takes it up.
            block[k * 8 + j] = int16_t(std::floor(sum + 0.499999));
        }
}

void inverseDct(int16_t* block)
{
    // All rows must be finished before the first column, since a column takes one value from each
    // row.
    for (int row = 0; row < 8; ++row)
        inverseRow(block + 8 * row);
    for (int column = 0; column < 8; ++column)
        inverseColumn(block + column);
}

} // namespace zel::zavi
