#include "imageconv/frame/Converters.h"
#include "imageconv/softimage/Softimage.h"

namespace zel::imageconv {

const Converter SOFTIMAGEtoPPM{
    .name = "SOFTIMAGEtoPPM", .read = softimage::readSoftimage, .form = {.comment = {}}};
const Converter BIORADtoPGM{.name = "BIORADtoPGM", .read = softimage::readBioRad};

} // namespace zel::imageconv
