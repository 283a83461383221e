#include "imageconv/frame/Converters.h"
#include "imageconv/japanese/Mag.h"

namespace zel::imageconv {

namespace {

Result<ByteBuffer> magToPnm(Bytes file)
{
    return mag::readToPnm(file);
}

} // namespace

const Converter MAGtoPPM{
    .name = "MAGtoPPM", .read = mag::read, .readExact = magToPnm, .convertFile = mag::convertToPnm};
const Converter PNMtoMAG{.name = "PNMtoMAG", .write = mag::write, .writeExact = mag::writeFromPnm};

} // namespace zel::imageconv
