#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/kiss/Kiss.h"

namespace zel::imageconv {

// A cel of one pixel may stand anywhere on a canvas of at most 2560 x 2048.
const Converter CELtoPPM{.name = "CELtoPPM",
    .read = kiss::readCelWithoutPalette,
    .form = {.comment = {}},
    .readPath = kiss::readCelFile,
    .densest = 2560.0 * 2048};
// The longest run, 271 pixels, takes two bytes.
const Converter LSStoPPM{
    .name = "LSStoPPM", .read = kiss::readLss16, .form = {.comment = {}}, .densest = 271.0 / 2};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".16", &LSStoPPM, nullptr},
    {".cel", &CELtoPPM, nullptr},
    {".lss", &LSStoPPM, nullptr},
};
// clang-format on

} // namespace zel::imageconv
