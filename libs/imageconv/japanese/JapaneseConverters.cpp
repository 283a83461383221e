#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/japanese/Japanese.h"

namespace zel::imageconv {

// The reader follows the source's extension; `read` alone is the ".pic" reader, which the content
// test of ".pic" files falls back on.
const Converter JPNtoPPM{.name = "JPNtoPPM",
    .read = japanese::readPic,
    .form = {.comment = {}},
    .readPath = japanese::readByExtension};
const Converter Q4toPPM{.name = "Q4toPPM", .read = japanese::readQ4, .form = {.comment = {}}};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".q4", &Q4toPPM, nullptr},
};
// clang-format on

} // namespace zel::imageconv
