/*
 * Checks the encoder's integer arithmetic against slow, exact references. Random blocks go through
 * a double-precision DCT written from its definition, and the fast forward and inverse transforms
 * must stay within set error limits of it. The quantiser's shortcuts for division are compared
 * with plain integer division over their whole range. The random generator starts from a fixed
 * seed in each test, so a failure repeats.
 */
#include "video/zavi/Dct.h"
#include "video/zavi/Divisor.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace zel::zavi {

namespace {

// The random numbers of the IEEE 1180 test: values in -low..high.
class Ieee1180Random
{
public:
    // `low` is given as a magnitude. With 256 and 255 the scaled value lies in 0 up to but not
    // including 512, and subtracting 256 gives -256..255. The first draw is 263.1, cut to 263, so
    // it returns 7.
    long next(long low, long high)
    {
        randx_ = randx_ * 1103515245u + 12345u; // only the low 31 bits are used
        // The mask also clears the lowest bit, so `i` is at most 0x7ffffffe. The quotient below
        // therefore stays under 1 and the result cannot pass `high`.
        const long i = long(randx_ & 0x7ffffffe);
        const double x = double(i) / double(0x7fffffff) * double(low + high + 1);
        return long(x) - low;
    }

private:
    uint64_t randx_ = 1;
};

// Value of cosine `k` at sample `n`, scaled so that the transform is orthonormal and the inverse
// can use the same table. A flat block of 100 thus becomes a single coefficient of 800 at position
// 0.
double basis(int k, int n)
{
    // Filled once, on the first call, since the transforms ask for it 1024 times a block.
    static const auto table = [] {
        std::array<double, 64> values{};
        for (int kk = 0; kk < 8; ++kk)
            for (int nn = 0; nn < 8; ++nn)
                values[size_t(kk * 8 + nn)] = (kk == 0 ? std::sqrt(0.125) : 0.5)
                    * std::cos((2 * nn + 1) * kk * std::numbers::pi / 16);
        return values;
    }();
    return table[size_t(k * 8 + n)];
}

// The exact separable transforms in double precision: rows, then columns.
void referenceForward(const double* in, double* out)
{
    double rows[64];
    for (int y = 0; y < 8; ++y)
        for (int v = 0; v < 8; ++v) {
            double sum = 0;
            for (int x = 0; x < 8; ++x)
                sum += basis(v, x) * in[y * 8 + x];
            rows[y * 8 + v] = sum;
        }
    // Output rows run over the vertical frequency `u`, columns over the horizontal frequency `v`,
    // which is the order the inverse reads.
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) {
            double sum = 0;
            for (int y = 0; y < 8; ++y)
                sum += basis(u, y) * rows[y * 8 + v];
            out[u * 8 + v] = sum;
        }
}

// Uses the same table with the summation over frequencies instead of samples. The two passes are
// independent, so their order does not change the result beyond rounding in double.
void referenceInverse(const double* in, double* out)
{
    double rows[64];
    for (int u = 0; u < 8; ++u)
        for (int x = 0; x < 8; ++x) {
            double sum = 0;
            for (int v = 0; v < 8; ++v)
                sum += basis(v, x) * in[u * 8 + v];
            rows[u * 8 + x] = sum;
        }
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            double sum = 0;
            for (int u = 0; u < 8; ++u)
                sum += basis(u, y) * rows[u * 8 + x];
            out[y * 8 + x] = sum;
        }
}

// Samples are drawn from -low..high and then multiplied by `sign`: {256, 255, -1} covers
// -255..256.
struct Range
{
    long low;
    long high;
    int sign;
};

class InverseDct : public testing::TestWithParam<Range>
{
};

} // namespace

// Each block is transformed forward exactly and rounded to integers, and then both inverses start
// from those same integers. The measured error is therefore that of the inverse alone.
TEST_P(InverseDct, MeetsTheAccuracyOfIeee1180)
{
    const Range range = GetParam();
    Ieee1180Random random;
    constexpr int blocks = 10000;
    double squares[64] = {};
    double errors[64] = {};
    int peak = 0;
    for (int block = 0; block < blocks; ++block) {
        double samples[64];
        for (double& sample : samples)
            sample = double(random.next(range.low, range.high) * range.sign);
        double coefficients[64];
        referenceForward(samples, coefficients);
        int16_t ours[64];
        double rounded[64];
        for (int index = 0; index < 64; ++index) {
            // Rounding and the 12-bit range come before the copy to int16_t, which the value then
            // fits.
            const double value = std::clamp(std::round(coefficients[index]), -2048.0, 2047.0);
            rounded[index] = value;
            ours[index] = int16_t(value);
        }
        double exact[64];
        referenceInverse(rounded, exact);
        inverseDct(ours);
        for (int index = 0; index < 64; ++index) {
            // The reference is limited to -256..255, so for samples up to 300 the transform under
            // test has to saturate in the same way.
            const double reference = std::clamp(std::round(exact[index]), -256.0, 255.0);
            const double error = ours[index] - reference;
            peak = std::max(peak, int(std::abs(error)));
            // Squares measure the size of the error; the signed sum beside them exposes a bias
            // that squares would hide.
            squares[index] += error * error;
            errors[index] += error;
        }
    }
    double totalSquares = 0;
    double totalErrors = 0;
    for (int index = 0; index < 64; ++index) {
        // Over 10000 blocks this allows a squared sum of 600 at one position and, on the next
        // line, a signed sum of 150. With a peak of 1, that is at most 600 wrong values at a
        // position.
        EXPECT_LE(squares[index] / blocks, 0.06) << "position " << index;
        EXPECT_LE(std::abs(errors[index]) / blocks, 0.015) << "position " << index;
        totalSquares += squares[index];
        totalErrors += errors[index];
    }
    // The limits over the whole block are tighter than those for a position: 0.02 permits 12800
    // squared errors in 640000 values.
    EXPECT_LE(peak, 1);
    EXPECT_LE(totalSquares / (64.0 * blocks), 0.02);
    EXPECT_LE(std::abs(totalErrors) / (64.0 * blocks), 0.0015);
}

INSTANTIATE_TEST_SUITE_P(Ranges, InverseDct,
    testing::Values(Range{256, 255, 1}, Range{5, 5, 1}, Range{300, 300, 1}, Range{256, 255, -1},
        Range{5, 5, -1}, Range{300, 300, -1}),
    [](const auto& info) {
        // The sign has to be part of the name, because gtest wants unique names and the ranges
        // occur once with each sign.
        return test::caseName(std::to_string(info.param.low) + " to "
            + std::to_string(info.param.high) + (info.param.sign < 0 ? " negative" : " positive"));
    });

TEST(InverseDct, GivesZeroForZero)
{
    int16_t block[64] = {};
    inverseDct(block);
    for (const int16_t value : block)
        EXPECT_EQ(value, 0);
}

// Both versions transform the same block in place. The floating-point one must round to the
// nearest integer, hence a half plus a margin for double arithmetic; the integer one may be off by
// two.
TEST(ForwardDct, IntegerAndFloatingPointAgreeWithTheDefinition)
{
    Ieee1180Random random;
    for (int block = 0; block < 200; ++block) {
        double samples[64];
        int16_t integer[64];
        int16_t floating[64];
        for (int index = 0; index < 64; ++index) {
            samples[index] = double(random.next(255, 255));
            integer[index] = floating[index] = int16_t(samples[index]);
        }
        double exact[64];
        referenceForward(samples, exact);
        forwardDctInteger(integer);
        forwardDctFloat(floating);
        for (int index = 0; index < 64; ++index) {
            EXPECT_NEAR(floating[index], exact[index], 0.5 + 1e-6);
            EXPECT_NEAR(integer[index], exact[index], 2.0);
        }
    }
}

// The quantiser's multiplication gives the quotient of the division for every numerator and
// divisor it can meet.
TEST(Divisor, GivesTheQuotientOfEveryNumerator)
{
    // The divisor limit is included and the numerator limit is not. Counting the errors keeps
    // gtest's checks out of the inner loop.
    for (uint32_t divisor = 1; divisor <= Divisor::divisorLimit; ++divisor) {
        const Divisor by(divisor);
        uint32_t wrong = 0;
        for (uint32_t numerator = 0; numerator < Divisor::numeratorLimit; ++numerator)
            wrong += by.divide(numerator) != numerator / divisor;
        ASSERT_EQ(wrong, 0U) << "divisor " << divisor;
    }
}

// The vectorised quantiser divides in single precision and truncates: for the same numerators
// and divisors that gives the integer quotient too.
TEST(Divisor, SinglePrecisionTruncatedGivesTheQuotientOfEveryNumerator)
{
    for (uint32_t divisor = 1; divisor <= Divisor::divisorLimit; ++divisor) {
        const auto by = float(divisor);
        uint32_t wrong = 0;
        // The critical numerators are those just below a multiple of the divisor: 8 / 3 = 2.67
        // truncates to 2, but a quotient rounded up to the next integer would come out one too
        // high.
        for (uint32_t numerator = 0; numerator < Divisor::numeratorLimit; ++numerator)
            wrong += uint32_t(float(numerator) / by) != numerator / divisor;
        ASSERT_EQ(wrong, 0U) << "divisor " << divisor;
    }
}

} // namespace zel::zavi
