#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/vbm/Vbm.h"

namespace zel::imageconv {

const Converter VBMtoPBM{.name = "convertVBM", .read = vbm::read, .form = {.plain = true}};
const Converter PBMtoVBM{
    .name = "convertVBM", .write = [](const Raster& picture) { return vbm::write(picture, {}); }};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".vbm", &VBMtoPBM, &PBMtoVBM},
};
// clang-format on

} // namespace zel::imageconv
