#include "imageconv/frame/Converters.h"
#include "imageconv/japanese/Mag.h"

namespace zel::imageconv {

const Converter MAGtoPPM{.name = "MAGtoPPM", .read = mag::read, .readExact = mag::readToPnm};
const Converter PNMtoMAG{.name = "PNMtoMAG", .write = mag::write, .writeExact = mag::writeFromPnm};

} // namespace zel::imageconv
