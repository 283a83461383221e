#include "imageconv/frame/Converters.h"
#include "imageconv/nitf/Nitf.h"
#include "imageconv/nitf/Pds.h"

namespace zel::imageconv {

const Converter EDRtoPPM{.name = "EDRtoPPM", .read = pds::read, .form = {.comment = "info1"}};
const Converter NITFtoPPM{.name = "NITFtoPPM", .read = nitf::read, .readExact = nitf::readToPnm};

} // namespace zel::imageconv
