#include "imageconv/frame/Converters.h"
#include "imageconv/lff/Lff.h"

namespace zel::imageconv {

const Converter LFFtoPPM{.name = "LFFtoPPM", .read = lff::read, .form = {.comment = {}}};
const Converter PPMtoLFF{
    .name = "PPMtoLFF", .write = [](const Raster& picture) { return lff::write(picture); }};

} // namespace zel::imageconv
