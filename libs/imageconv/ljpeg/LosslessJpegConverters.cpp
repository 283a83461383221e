#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/ljpeg/LosslessJpeg.h"

namespace zel::imageconv {

const Converter LJPGtoPPM{.name = "LJPGtoPPM", .read = ljpeg::read, .readExact = ljpeg::readToPnm};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".ljpg", &LJPGtoPPM, nullptr},
    {".ljpeg", &LJPGtoPPM, nullptr},
    {".ljp", &LJPGtoPPM, nullptr},
};
// clang-format on

} // namespace zel::imageconv
