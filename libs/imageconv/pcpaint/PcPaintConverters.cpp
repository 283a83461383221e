/*
 * Binds the Psion, PC Paint and GRASP functions to named converters and maps three file extensions
 * to the readers. The writer column is null in each row, so PNMtoPSION is defined here without an
 * extension of its own.
 */
#include "imageconv/Formats.h"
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

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".gl", &GRASPtoPPM, nullptr},
    {".gli", &PICTORtoPPM, nullptr},
    {".ikl", &PSIONtoPBM, nullptr},
};
// clang-format on

} // namespace zel::imageconv
