#include "audio/mpeg/Synthesis.h"

#include "audio/mpeg/Tables.h"

#include <cmath>
#include <numbers>

namespace zel::mpeg {

namespace {

// The matrixing cosines N[i][k] = cos((16 + i)(2k + 1) pi / 64).
struct Matrix
{
    std::array<std::array<float, 32>, 64> n{};
    Matrix()
    {
        for (int i = 0; i < 64; ++i)
            for (int k = 0; k < 32; ++k)
                n[size_t(i)][size_t(k)]
                    = float(std::cos((16 + i) * (2 * k + 1) * std::numbers::pi / 64));
    }
};

const Matrix& matrix()
{
    static const Matrix instance;
    return instance;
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
    const auto& n = matrix().n;
    for (size_t i = 0; i < 64; ++i) {
        float sum = 0;
        for (size_t k = 0; k < 32; ++k)
            sum += n[i][k] * subbands[k];
        v_[size_t(offset_) + i] = sum;
    }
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
