#include "imageconv/frame/Converters.h"
#include "imageconv/softimage/Softimage.h"

namespace zel::imageconv {

// A mixed run repeats a pixel 65535 times in four bytes, a control, its count and a sample.
const Converter SOFTIMAGEtoPPM{.name = "SOFTIMAGEtoPPM",
    .read = softimage::readSoftimage,
    .form = {.comment = {}},
    .densest = 65535.0 / 4};
const Converter BIORADtoPGM{.name = "BIORADtoPGM", .read = softimage::readBioRad};

} // namespace zel::imageconv
