#include "imageconv/Formats.h"
#include "imageconv/btpc/Btpc.h"
#include "imageconv/frame/Converters.h"

namespace zel::imageconv {

const Converter BTPCtoPPM{.name = "BTPCtoPPM", .read = btpc::read, .readExact = btpc::readToPnm};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".btp", &BTPCtoPPM, nullptr},
    {".btpc", &BTPCtoPPM, nullptr},
};
// clang-format on

} // namespace zel::imageconv
