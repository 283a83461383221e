// zeldrive load FILE OUT.png [FRAME]: reads a picture through the picture loader and writes the
// frame as PNG, to show what the thumbnails and the viewer see: of a damaged or cut-off file, what
// could be read, and a last column that says why it is not all.
#include "Verbs.h"

#include "convert/Loader.h"

#include <cstdio>
#include <string>

namespace zel::drive {

int loadVerb(const Arguments& arguments, const core::Settings&)
{
    const int frame = arguments.size() > 2 ? std::atoi(arguments[2].c_str()) : 0;
    auto picture = convert::loadPicture(arguments[0], {.frame = frame, .keepDamaged = true});
    if (!picture) {
        std::fprintf(stderr, "%s\n", picture.message().c_str());
        return 1;
    }
    if (auto written = picture->image.writeFile(arguments[1], {.coder = "PNG"}); !written) {
        std::fprintf(stderr, "%s\n", written.message().c_str());
        return 1;
    }
    std::printf("%s\t%d\t%dx%d\t%s%s%s\n", escaped(arguments[0]).c_str(), picture->frameCount,
        picture->image.width(), picture->image.height(), picture->reader.c_str(),
        picture->damage.empty() ? "" : "\tdamaged: ", picture->damage.c_str());
    return 0;
}

} // namespace zel::drive
