#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/quadtree/Quadtree.h"

namespace zel::imageconv {

const Converter PRFtoPPM{
    .name = "PRFtoPPM", .read = quadtree::read, .readExact = quadtree::readToPnm};
const Converter PPMtoPRF{
    .name = "PPMtoPRF", .write = quadtree::writePrf, .writeExact = quadtree::writePrfFromPnm};
const Converter PBMtoMRF{.name = "PBMtoMRF", .write = quadtree::writeMrf};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".mir", nullptr, &PBMtoMRF},
    {".prf", &PRFtoPPM, &PPMtoPRF},
};
// clang-format on

} // namespace zel::imageconv
