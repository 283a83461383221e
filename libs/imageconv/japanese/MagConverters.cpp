#include "imageconv/Formats.h"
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

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".mag", &MAGtoPPM, &PNMtoMAG},
};
// clang-format on

} // namespace zel::imageconv
