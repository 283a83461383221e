#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/lff/Lff.h"

namespace zel::imageconv {

const Converter LFFtoPPM{.name = "LFFtoPPM", .read = lff::read, .form = {.comment = {}}};
const Converter PPMtoLFF{
    .name = "PPMtoLFF", .write = [](const Raster& picture) { return lff::write(picture); }};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".lff", &LFFtoPPM, &PPMtoLFF},
};
// clang-format on

} // namespace zel::imageconv
