#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/kiss/Kiss.h"

namespace zel::imageconv {

const Converter CELtoPPM{.name = "CELtoPPM",
    .read = kiss::readCelWithoutPalette,
    .form = {.comment = {}},
    .readPath = kiss::readCelFile};
const Converter LSStoPPM{.name = "LSStoPPM", .read = kiss::readLss16, .form = {.comment = {}}};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".16", &LSStoPPM, nullptr},
    {".cel", &CELtoPPM, nullptr},
    {".lss", &LSStoPPM, nullptr},
};
// clang-format on

} // namespace zel::imageconv
