#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/ljpeg/LosslessJpeg.h"

namespace zel::imageconv {

// A Huffman code is at least a bit long: eight samples a byte.
const Converter LJPGtoPPM{
    .name = "LJPGtoPPM", .read = ljpeg::read, .readExact = ljpeg::readToPnm, .densest = 8};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".ljpg", &LJPGtoPPM, nullptr},
    {".ljpeg", &LJPGtoPPM, nullptr},
    {".ljp", &LJPGtoPPM, nullptr},
};
// clang-format on

} // namespace zel::imageconv
