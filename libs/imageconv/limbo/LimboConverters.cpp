#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/limbo/Limbo.h"

namespace zel::imageconv {

const Converter LMBtoPPM{
    .name = "LMBtoPPM", .read = limbo::read, .form = {.comment = "Creator: Zelmorand"}};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".lmb", &LMBtoPPM, nullptr},
};
// clang-format on

} // namespace zel::imageconv
