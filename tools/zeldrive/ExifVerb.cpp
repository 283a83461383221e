// zeldrive exif FILE: the EXIF lines of a JPEG file, one a line, as the properties sheet shows
// them.
#include "Verbs.h"

#include "imaging/exif/Exif.h"

#include <cstdio>

namespace zel::drive {

int exifVerb(const Arguments& arguments, const core::Settings&)
{
    const auto lines = exif::readEXIF(arguments[0]);
    if (!lines) {
        std::fprintf(stderr, "%s\n", lines.message().c_str());
        return 1;
    }
    for (const std::string& line : *lines)
        std::printf("%s\n", line.c_str());
    return 0;
}

} // namespace zel::drive
