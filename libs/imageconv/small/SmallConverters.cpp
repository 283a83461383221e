/*
 * Ties the small-format readers and writers to named converter records and lists which record
 * serves which file extension. In a row, the reading converter comes first and the writing one
 * second, with nullptr where that direction has none. Several extensions can share one record, as
 * the four GROB ones do, and the writers for .ngg, .nol and .six come from the netpbm records.
 */
#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/small/Small.h"

namespace zel::imageconv {

// encodedKind names the format that encode puts out, so the two have to change together.
const Converter MAVICAtoBMP{.name = "MAVICAtoBMP",
    .read = small::readMavica,
    .encode = small::writeBmp,
    .encodedKind = BlobKind::Bmp};
const Converter GBRtoTGA{.name = "GBRtoTGA",
    .read = small::readBrush,
    .encode = small::writeTga,
    .encodedKind = BlobKind::Tga};
const Converter GROBtoPBM{
    .name = "GROBtoPBM", .read = small::readGrob, .form = {.plain = true, .comment = {}}};
const Converter NOLtoPBM{.name = "NOLtoPBM", .read = small::readNokiaLogo, .form = {.plain = true}};
const Converter NGGtoPBM{
    .name = "NGGtoPBM", .read = small::readNokiaGroupGraphic, .form = {.plain = true}};
// One reader serves .89i, .92i and .9xi because readTiPicture accepts the signatures of both
// calculators. The writer puts out the TI-89 signature alone, so just .89i has a write side.
const Converter TI89toPBM{.name = "TI89toPBM", .read = small::readTiPicture};
const Converter PBMtoTI89{.name = "PBMtoTI89", .write = small::writeTi89Picture};
const Converter PGMtoPOT{.name = "PGMtoPOT", .write = small::writePotential};
const Converter PSEGtoPBM{.name = "PSEGtoPBM", .read = small::readPageSegment};
const Converter PBMtoPSEG{.name = "PBMtoPSEG", .write = small::writePageSegment};
const Converter SIXELtoPPM{.name = "SIXELtoPPM", .read = small::readSixel};
const Converter VICtoPPM{
    .name = "VICtoPPM", .read = small::readVic, .form = {.comment = "Zelmorand"}};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".411", &MAVICAtoBMP, nullptr},
    {".gbr", &GBRtoTGA, nullptr},
    {".48", &GROBtoPBM, nullptr},
    {".89i", &TI89toPBM, &PBMtoTI89},
    {".92i", &TI89toPBM, nullptr},
    {".9xi", &TI89toPBM, nullptr},
    {".pot", nullptr, &PGMtoPOT},
    {".pse", &PSEGtoPBM, &PBMtoPSEG},
    {".psg", &PSEGtoPBM, nullptr},
    {".grb", &GROBtoPBM, nullptr},
    {".gro", &GROBtoPBM, nullptr},
    {".ngg", &NGGtoPBM, &netpbm::pbmtonokia_ngg},
    {".nol", &NOLtoPBM, &netpbm::pbmtonokia},
    {".vic", &VICtoPPM, nullptr},
    {".six", &SIXELtoPPM, &netpbm::ppmtosixel},
    {".grob", &GROBtoPBM, nullptr}, // the longer name
};
// clang-format on

} // namespace zel::imageconv
