#include "imageconv/frame/Converters.h"
#include "imageconv/japanese/Mag.h"

namespace zel::imageconv {

const Converter MAGtoPPM{.name = "MAGtoPPM", .read = mag::read, .readExact = mag::readToPnm};

} // namespace zel::imageconv
