#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/pix/Pix.h"

namespace zel::imageconv {

const Converter PIXtoPPM{.name = "PIXtoPPM", .read = pix::readVort, .form = {.comment = {}}};
const Converter PPMtoPIX{.name = "PPMtoPIX", .write = pix::writeRunLength};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".pix", &PIXtoPPM, &PPMtoPIX},
};
// clang-format on

} // namespace zel::imageconv
