#include "imageconv/frame/Converters.h"
#include "imageconv/vbm/Vbm.h"

namespace zel::imageconv {

const Converter VBMtoPBM{.name = "convertVBM", .read = vbm::read, .form = {.plain = true}};
const Converter PBMtoVBM{
    .name = "convertVBM", .write = [](const Raster& picture) { return vbm::write(picture, {}); }};

} // namespace zel::imageconv
