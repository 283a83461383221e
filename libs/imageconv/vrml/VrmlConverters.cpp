#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/vrml/Vrml.h"

namespace zel::imageconv {

const Converter VPBtoPPM{
    .name = "VPBtoPPM", .read = vrml::readVpb, .form = {.plain = true, .comment = {}}};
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
