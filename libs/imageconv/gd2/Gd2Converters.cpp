#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/gd2/Gd2.h"

namespace zel::imageconv {

const Converter GD2toPNG{.name = "GD2toPNG", .read = gd2::read, .encode = gd2::writePng};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".gd2", &GD2toPNG, nullptr},
};
// clang-format on

} // namespace zel::imageconv
