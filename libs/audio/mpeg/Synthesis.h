// The polyphase synthesis filter bank: 32 subband values in, 32 PCM samples out, for one channel.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zel::mpeg {

class SynthesisFilter
{
public:
    explicit SynthesisFilter(float scale = 32768.0f)
        : scale_(scale)
    {
    }

    // Filters one time slot of 32 subband values into 32 samples, each scaled, clipped to 16 bits
    // and truncated toward zero.
    void compute(std::span<const float, 32> subbands, std::span<int16_t, 32> samples);

private:
    // V is a ring of 16 blocks of 64 values, kept twice over so that the window reads every
    // stretch of it without wrapping.
    std::array<float, 2048> v_{};
    int offset_ = 0; // where the newest 64 values of V begin, below 1024
    float scale_;
};

} // namespace zel::mpeg
