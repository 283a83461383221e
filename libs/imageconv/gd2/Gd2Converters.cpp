#include "imageconv/frame/Converters.h"
#include "imageconv/gd2/Gd2.h"

namespace zel::imageconv {

const Converter GD2toPNG{.name = "GD2toPNG", .read = gd2::read, .encode = gd2::writePng};

} // namespace zel::imageconv
