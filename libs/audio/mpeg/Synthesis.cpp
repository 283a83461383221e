#include "audio/mpeg/Synthesis.h"

#include "audio/mpeg/Tables.h"

#include <cmath>
#include <numbers>

namespace zel::mpeg {

namespace {

// The matrixing is a 32-point DCT-II, A[j] = sum of S[k] cos((2k + 1) j pi / 64), computed by
// halving (each stage folds the input and divides the differences by 2 cos((2i + 1) pi / 2N)).
struct DctFactors
{
    std::array<float, 16> n32{};
    std::array<float, 8> n16{};
    std::array<float, 4> n8{};
    std::array<float, 2> n4{};
    float n2 = 0;
    DctFactors()
    {
        auto fill = [](auto& factors, int size) {
            for (size_t i = 0; i < factors.size(); ++i)
                factors[i] = float(1.0
                    / (2.0 * std::cos((2.0 * double(i) + 1.0) * std::numbers::pi / (2.0 * size))));
        };
        fill(n32, 32);
        fill(n16, 16);
        fill(n8, 8);
        fill(n4, 4);
        n2 = float(1.0 / (2.0 * std::cos(std::numbers::pi / 4)));
    }
    const float* forSize(int size) const
    {
        switch (size) {
        case 32:
            return n32.data();
        case 16:
            return n16.data();
        case 8:
            return n8.data();
        case 4:
            return n4.data();
        default:
            return &n2;
        }
    }
};

const DctFactors& dctFactors()
{
    static const DctFactors instance;
    return instance;
}

// DCT-II of `size` values in place; `scratch` holds at least `size` values.
void dct(float* values, float* scratch, int size)
{
    if (size == 1)
        return;
    const int half = size / 2;
    const float* factors = dctFactors().forSize(size);
    for (int i = 0; i < half; ++i) {
        const float first = values[i];
        const float last = values[size - 1 - i];
        scratch[i] = first + last;
        scratch[half + i] = (first - last) * factors[i];
    }
    dct(scratch, values, half);
    dct(scratch + half, values, half);
    for (int j = 0; j < half; ++j) {
        values[2 * j] = scratch[j];
        values[2 * j + 1] = scratch[half + j] + (j + 1 < half ? scratch[half + j + 1] : 0.0f);
    }
}

int16_t toSample(float value)
{
    if (value >= 32767.0f)
        return 32767;
    if (value <= -32768.0f)
        return -32768;
    return int16_t(value); // truncated toward zero
}

} // namespace

void SynthesisFilter::compute(std::span<const float, 32> subbands, std::span<int16_t, 32> samples)
{
    // V is a ring of 16 blocks of 64 values; the newest block goes in front.
    offset_ = (offset_ + 1024 - 64) % 1024;
    // V[i] = A[16 + i] for i < 16, 0 at 16, -A[48 - i] up to 47 and -A[i - 48] from 48 on.
    std::array<float, 32> a;
    std::array<float, 32> scratch;
    std::copy(subbands.begin(), subbands.end(), a.begin());
    dct(a.data(), scratch.data(), 32);
    float* v = v_.data() + offset_;
    for (int i = 0; i < 16; ++i)
        v[i] = a[size_t(16 + i)];
    v[16] = 0;
    for (int i = 17; i < 48; ++i)
        v[i] = -a[size_t(48 - i)];
    for (int i = 48; i < 64; ++i)
        v[i] = -a[size_t(i - 48)];
    // U takes from each of the 8 pairs of V blocks the first 32 values of the first and the last
    // 32 of the second; each output sample sums 16 windowed values of U.
    for (size_t j = 0; j < 32; ++j) {
        float sum = 0;
        for (size_t i = 0; i < 8; ++i) {
            const size_t first = (size_t(offset_) + i * 128 + j) % 1024;
            const size_t second = (size_t(offset_) + i * 128 + 96 + j) % 1024;
            sum += v_[first] * synthesisWindow[i * 64 + j];
            sum += v_[second] * synthesisWindow[i * 64 + 32 + j];
        }
        samples[j] = toSample(sum * scale_);
    }
}

} // namespace zel::mpeg
