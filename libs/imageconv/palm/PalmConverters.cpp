/*
 * Binds the Palm reader and writer to named converter objects; the lambda makes every written
 * picture compressed.
 */
#include "imageconv/frame/Converters.h"
#include "imageconv/palm/Palm.h"

namespace zel::imageconv {

const Converter PDBtoPBM{
    .name = "PDBtoPBM", .read = palm::read, .form = {.plain = true, .comment = {}}};

const Converter PBMtoPDB{.name = "convertPALM",
    .write = [](const Raster& picture) { return palm::write(picture, true, {}); }};

} // namespace zel::imageconv
