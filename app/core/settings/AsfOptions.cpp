#include "core/settings/AsfOptions.h"

#include <array>

namespace zel::core {

std::span<const Field<AsfOptions>> AsfOptions::fields()
{
    using G = AsfOptions;
    static const std::array<Field<G>, 4> table{{
        {"stereo", &G::stereo},
        {"mono", &G::mono},
        {"samplesPerSec", &G::samplesPerSec},
        {"bitsPerSample", &G::bitsPerSample},
    }};
    return table;
}

} // namespace zel::core
