#include "imageconv/frame/Converters.h"
#include "imageconv/zx/Zx.h"

namespace zel::imageconv {

const Converter ZXtoPPM{.name = "ZXtoPPM", .read = zx::read, .form = {.comment = {}}};
const Converter ZXStoPPM{.name = "ZXStoPPM", .read = zx::readZxs, .form = {.comment = {}}};
const Converter PPMtoTAP{.name = "PPMtoTAP", .write = zx::writeTap};

} // namespace zel::imageconv
