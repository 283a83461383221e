#include "imageconv/frame/Converters.h"
#include "imageconv/nitf/Nitf.h"

namespace zel::imageconv {

const Converter NITFtoPPM{.name = "NITFtoPPM", .read = nitf::read, .readExact = nitf::readToPnm};

} // namespace zel::imageconv
