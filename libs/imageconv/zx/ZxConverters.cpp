#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/zx/Zx.h"

namespace zel::imageconv {

const Converter ZXtoPPM{.name = "ZXtoPPM", .read = zx::read, .form = {.comment = {}}};
const Converter ZXStoPPM{.name = "ZXStoPPM", .read = zx::readZxs, .form = {.comment = {}}};
const Converter PPMtoTAP{.name = "PPMtoTAP", .write = zx::writeTap};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".scr", &ZXtoPPM, nullptr},
    {".tap", &ZXtoPPM, &PPMtoTAP},
    {".tzx", &ZXtoPPM, nullptr},
    {".zxs", &ZXStoPPM, nullptr},
};
// clang-format on

} // namespace zel::imageconv
