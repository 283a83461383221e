#include "imageconv/frame/Converters.h"
#include "imageconv/kiss/Kiss.h"

namespace zel::imageconv {

const Converter CELtoPPM{.name = "CELtoPPM",
    .read = kiss::readCelWithoutPalette,
    .form = {.comment = {}},
    .readPath = kiss::readCelFile};
const Converter LSStoPPM{.name = "LSStoPPM", .read = kiss::readLss16, .form = {.comment = {}}};

} // namespace zel::imageconv
