#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/limbo/Limbo.h"

#include <limits>

namespace zel::imageconv {

// Fractal codes draw a picture of any size from a few bytes: only the largest picture bounds it.
const Converter LMBtoPPM{.name = "LMBtoPPM",
    .read = limbo::read,
    .form = {.comment = "Creator: Zelmorand"},
    .densest = std::numeric_limits<double>::infinity()};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".lmb", &LMBtoPPM, nullptr},
};
// clang-format on

} // namespace zel::imageconv
