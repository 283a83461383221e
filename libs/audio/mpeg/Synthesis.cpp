#include "audio/mpeg/Synthesis.h"

#include "audio/mpeg/Tables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zel::mpeg {

namespace {

// The matrixing is a 32-point DCT-II, A[j] = sum of S[k] cos((2k + 1) j pi / 64), computed by
// halving: each stage folds its input, divides the differences by 2 cos((2i + 1) pi / 2N), and
// gives the even outputs from the sums and the odd ones from neighbouring pairs of the
// differences' transform.
template <int Size> struct HalvingFactors
{
    std::array<float, Size / 2> values{};
    HalvingFactors()
    {
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = float(
                1.0 / (2.0 * std::cos((2.0 * double(i) + 1.0) * std::numbers::pi / (2.0 * Size))));
    }
};

// Made when the library loads, so that the transform needs no guard on each call.
const HalvingFactors<32> factors32;
const HalvingFactors<16> factors16;
const HalvingFactors<8> factors8;
const HalvingFactors<4> factors4;
const HalvingFactors<2> factors2;

template <int Size> const float* halvingFactors()
{
    if constexpr (Size == 32)
        return factors32.values.data();
    else if constexpr (Size == 16)
        return factors16.values.data();
    else if constexpr (Size == 8)
        return factors8.values.data();
    else if constexpr (Size == 4)
        return factors4.values.data();
    else
        return factors2.values.data();
}

// DCT-II of `Size` values in place; `scratch` holds at least `Size` values. The sizes are fixed
// at compile time, so that every stage is unrolled into the one above it.
template <int Size> inline void dct(float* values, float* scratch)
{
    if constexpr (Size > 1) {
        constexpr int half = Size / 2;
        const float* factors = halvingFactors<Size>();
        for (int i = 0; i < half; ++i) {
            const float first = values[i];
            const float last = values[Size - 1 - i];
            scratch[i] = first + last;
            scratch[half + i] = (first - last) * factors[i];
        }
        dct<half>(scratch, values);
        dct<half>(scratch + half, values);
        for (int j = 0; j < half - 1; ++j) {
            values[2 * j] = scratch[j];
            values[2 * j + 1] = scratch[half + j] + scratch[half + j + 1];
        }
        values[Size - 2] = scratch[half - 1];
        values[Size - 1] = scratch[Size - 1];
    }
}

// Clipped to 16 bits, and truncated toward zero.
int16_t toSample(float value)
{
    return int16_t(std::min(std::max(value, -32768.0f), 32767.0f));
}

} // namespace

void SynthesisFilter::compute(std::span<const float, 32> subbands, std::span<int16_t, 32> samples)
{
    // The newest block goes in front of the ring, in both of its copies.
    offset_ = (offset_ + 1024 - 64) % 1024;
    std::array<float, 32> a;
    std::array<float, 32> scratch;
    std::copy(subbands.begin(), subbands.end(), a.begin());
    dct<32>(a.data(), scratch.data());
    // V[i] = A[16 + i] for i < 16, 0 at 16, -A[48 - i] up to 47 and -A[i - 48] from 48 on.
    std::array<float, 64> block;
    for (int i = 0; i < 16; ++i)
        block[size_t(i)] = a[size_t(16 + i)];
    block[16] = 0;
    for (int i = 17; i < 48; ++i)
        block[size_t(i)] = -a[size_t(48 - i)];
    for (int i = 48; i < 64; ++i)
        block[size_t(i)] = -a[size_t(i - 48)];
    std::copy(block.begin(), block.end(), v_.begin() + offset_);
    std::copy(block.begin(), block.end(), v_.begin() + offset_ + 1024);
    // U takes from each of the 8 pairs of V blocks the first 32 values of the first and the last
    // 32 of the second; each output sample sums 16 windowed values of U. The sums run across the
    // 32 samples at once, each in the order of its taps.
    std::array<float, 32> sums{};
    const float* v = v_.data() + offset_;
    for (size_t i = 0; i < 8; ++i) {
        const float* first = v + i * 128;
        const float* second = first + 96;
        const float* window = synthesisWindow.data() + i * 64;
        for (size_t j = 0; j < 32; ++j) {
            sums[j] += first[j] * window[j];
            sums[j] += second[j] * window[32 + j];
        }
    }
    for (size_t j = 0; j < 32; ++j)
        samples[j] = toSample(sums[j] * scale_);
}

} // namespace zel::mpeg
