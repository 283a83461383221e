// Division by a small divisor as a multiplication and a shift, which the quantiser does for every
// coefficient of every block.
#pragma once

#include <cstdint>

namespace zel::zavi {

// Exact for numerators below `numeratorLimit`: the reciprocal exceeds 2^32 / d by less than one,
// so n x r / 2^32 falls short of the next whole quotient while n < 2^32 / d.
class Divisor
{
public:
    static constexpr uint32_t numeratorLimit = 1U << 21;
    static constexpr uint32_t divisorLimit = 128;

    constexpr Divisor() = default;
    constexpr explicit Divisor(uint32_t divisor)
        : reciprocal_((uint64_t(1) << 32) / divisor + 1)
    {
    }
    constexpr uint32_t divide(uint32_t numerator) const
    {
        return uint32_t((numerator * reciprocal_) >> 32);
    }

private:
    uint64_t reciprocal_ = 0;
};

} // namespace zel::zavi
