#include "imageconv/frame/Converters.h"
#include "imageconv/pcpaint/PcPaint.h"

namespace zel::imageconv {

const Converter PSIONtoPBM{
    .name = "PSIONtoPBM", .read = pcpaint::readPsion, .form = {.plain = true, .comment = {}}};
const Converter PNMtoPSION{.name = "PNMtoPSION", .write = pcpaint::writePsion};
const Converter PICTORtoPPM{
    .name = "PICTORtoPPM", .read = pcpaint::readPcPaint, .form = {.comment = {}}};
const Converter GRASPtoPPM{
    .name = "GRASPtoPPM", .read = pcpaint::readGrasp, .form = {.comment = {}}};

} // namespace zel::imageconv
