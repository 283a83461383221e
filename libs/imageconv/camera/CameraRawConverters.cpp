#include "imageconv/Formats.h"
#include "imageconv/camera/CameraRaw.h"
#include "imageconv/frame/Converters.h"

namespace zel::imageconv {

const Converter CMTtoPPM{.name = "CMTtoPPM", .read = camera::readComet, .form = {.comment = {}}};
const Converter K25toPPM{.name = "K25toPPM", .read = camera::readDc25, .form = {.comment = {}}};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".cmt", &CMTtoPPM, nullptr},
    {".k25", &K25toPPM, nullptr},
};
// clang-format on

} // namespace zel::imageconv
