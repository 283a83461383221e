#include "imageconv/frame/Converters.h"
#include "imageconv/pix/Pix.h"

namespace zel::imageconv {

const Converter PIXtoPPM{.name = "PIXtoPPM", .read = pix::readVort, .form = {.comment = {}}};
const Converter PPMtoPIX{.name = "PPMtoPIX", .write = pix::writeRunLength};

} // namespace zel::imageconv
