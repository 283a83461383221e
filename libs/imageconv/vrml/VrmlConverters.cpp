#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/vrml/Vrml.h"

namespace zel::imageconv {

// Two bytes a pixel, a pair of pixels in U, Y, V, Y.
const Converter VPBtoPPM{.name = "VPBtoPPM",
    .read = vrml::readVpb,
    .form = {.plain = true, .comment = {}},
    .densest = 0.5};
const Converter PPMtoWRL{.name = "convertWRL",
    .write = [](const Raster& picture) { return vrml::writeTexture(picture, {}, true); }};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".vpb", &VPBtoPPM, nullptr},
    {".wrl", nullptr, &PPMtoWRL},
};
// clang-format on

} // namespace zel::imageconv
