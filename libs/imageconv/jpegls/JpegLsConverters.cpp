#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/jpegls/JpegLs.h"

namespace zel::imageconv {

const Converter JLStoPPM{.name = "JLStoPPM",
    .read = jpegls::read,
    .form = {.comment = {}},
    .readExact = jpegls::readToPnm};

const Converter PPMtoJLS{
    .name = "PPMtoJLS", .write = jpegls::write, .writeExact = jpegls::writeFromPnm};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".jls", &JLStoPPM, &PPMtoJLS, jpegls::recognises},
};
// clang-format on

} // namespace zel::imageconv
