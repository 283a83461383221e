#include "imageconv/camera/CameraRaw.h"
#include "imageconv/frame/Converters.h"

namespace zel::imageconv {

const Converter CMTtoPPM{.name = "CMTtoPPM", .read = camera::readComet, .form = {.comment = {}}};
const Converter K25toPPM{.name = "K25toPPM", .read = camera::readDc25, .form = {.comment = {}}};

} // namespace zel::imageconv
