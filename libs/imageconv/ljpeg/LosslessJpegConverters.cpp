#include "imageconv/frame/Converters.h"
#include "imageconv/ljpeg/LosslessJpeg.h"

namespace zel::imageconv {

const Converter LJPGtoPPM{.name = "LJPGtoPPM", .read = ljpeg::read, .readExact = ljpeg::readToPnm};

} // namespace zel::imageconv
