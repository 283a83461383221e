#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/quadtree/Quadtree.h"

namespace zel::imageconv {

// A block of 64 x 64 pixels of one value takes a few bits; the reader checks its header's claim
// against its own coding.
const Converter PRFtoPPM{.name = "PRFtoPPM",
    .read = quadtree::read,
    .readExact = quadtree::readToPnm,
    .densest = 64 * 64 * 8};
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
