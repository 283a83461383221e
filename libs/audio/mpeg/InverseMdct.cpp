#include "audio/mpeg/InverseMdct.h"

#include <array>
#include <cmath>
#include <numbers>

namespace zel::mpeg {

namespace {

constexpr double pi = std::numbers::pi;

// Both transforms go through a DCT-IV, D[m] = sum of x[k] cos(pi / 4N (2m + 1)(2k + 1)), whose
// outputs the inverse MDCT takes with its symmetries. The DCT-IV of 18 values is a DCT-II of
// x[k] 2 cos(pi (2k + 1) / 72), from which D[m] = E[m] - D[m - 1]; that DCT-II is halved into two
// of 9 values, each of which folds its input about the middle. The recurrence gathers the rounding
// of every step, so the long transform runs in double precision.
struct Constants
{
    std::array<double, 18> twiddles{}; // 2 cos(pi (2k + 1) / 72)
    std::array<double, 9> halving{}; // 1 / (2 cos(pi (2k + 1) / 36))
    std::array<std::array<double, 5>, 9> nine{}; // cos(pi (2k + 1) m / 18), [m][k], k < 5
    std::array<std::array<float, 6>, 6> six{}; // cos(pi / 24 (2m + 1)(2k + 1)), [m][k]
    Constants()
    {
        for (int k = 0; k < 18; ++k)
            twiddles[size_t(k)] = 2 * std::cos(pi * (2 * k + 1) / 72);
        for (int k = 0; k < 9; ++k)
            halving[size_t(k)] = 1 / (2 * std::cos(pi * (2 * k + 1) / 36));
        for (int m = 0; m < 9; ++m)
            for (int k = 0; k < 5; ++k)
                nine[size_t(m)][size_t(k)] = std::cos(pi * (2 * k + 1) * m / 18);
        for (int m = 0; m < 6; ++m)
            for (int k = 0; k < 6; ++k)
                six[size_t(m)][size_t(k)] = float(std::cos(pi / 24 * (2 * m + 1) * (2 * k + 1)));
    }
};

// Made when the library loads.
const Constants constants;

// DCT-II of 9 values: x[k] and x[8 - k] share their cosine up to the sign (-1)^m, so the even
// outputs take the sums of the pairs and the middle value, the odd ones their differences.
void dctNine(const double* x, double* out)
{
    const auto& table = constants.nine;
    const double sums[5] = {x[0] + x[8], x[1] + x[7], x[2] + x[6], x[3] + x[5], x[4]};
    const double differences[4] = {x[0] - x[8], x[1] - x[7], x[2] - x[6], x[3] - x[5]};
    for (int m = 0; m < 9; m += 2) {
        double sum = 0;
        for (int k = 0; k < 5; ++k)
            sum += sums[k] * table[size_t(m)][size_t(k)];
        out[m] = sum;
    }
    for (int m = 1; m < 9; m += 2) {
        double sum = 0;
        for (int k = 0; k < 4; ++k)
            sum += differences[k] * table[size_t(m)][size_t(k)];
        out[m] = sum;
    }
}

void dctFourEighteen(const float* x, float* out)
{
    double sums[9];
    double differences[9];
    for (int k = 0; k < 9; ++k) {
        const double first = x[k] * constants.twiddles[size_t(k)];
        const double last = x[17 - k] * constants.twiddles[size_t(17 - k)];
        sums[k] = first + last;
        differences[k] = (first - last) * constants.halving[size_t(k)];
    }
    double even[9];
    double odd[9];
    dctNine(sums, even);
    dctNine(differences, odd);
    double previous = even[0] * 0.5;
    out[0] = float(previous);
    for (int p = 0; p < 9; ++p) {
        const double oddOutput = odd[p] + (p < 8 ? odd[p + 1] : 0.0);
        previous = oddOutput - previous;
        out[2 * p + 1] = float(previous);
        if (p < 8) {
            previous = even[p + 1] - previous;
            out[2 * p + 2] = float(previous);
        }
    }
}

} // namespace

void inverseMdctLong(const float* in, float* out)
{
    float d[18];
    dctFourEighteen(in, d);
    for (int i = 0; i < 9; ++i)
        out[i] = d[9 + i];
    for (int i = 9; i < 27; ++i)
        out[i] = -d[26 - i];
    for (int i = 27; i < 36; ++i)
        out[i] = -d[i - 27];
}

void inverseMdctShort(const float* in, int stride, float* out)
{
    float d[6];
    for (int m = 0; m < 6; ++m) {
        float sum = 0;
        for (int k = 0; k < 6; ++k)
            sum += in[k * stride] * constants.six[size_t(m)][size_t(k)];
        d[m] = sum;
    }
    for (int i = 0; i < 3; ++i)
        out[i] = d[i + 3];
    for (int i = 3; i < 9; ++i)
        out[i] = -d[8 - i];
    for (int i = 9; i < 12; ++i)
        out[i] = -d[i - 9];
}

} // namespace zel::mpeg
