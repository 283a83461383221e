#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/nitf/Nitf.h"
#include "imageconv/nitf/Pds.h"

namespace zel::imageconv {

// A PDS picture's PGM carries two comment lines, "# info1" and "# info2".
const Converter EDRtoPPM{
    .name = "EDRtoPPM", .read = pds::read, .form = {.comment = "info1\n# info2"}};
const Converter NITFtoPPM{.name = "NITFtoPPM", .read = nitf::read, .readExact = nitf::readToPnm};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".edr", &EDRtoPPM, nullptr},
    {".ntf", &NITFtoPPM, nullptr},
    {".nitf", &NITFtoPPM, nullptr},
};
// clang-format on

} // namespace zel::imageconv
