/*
 * Ties the text-format functions to converter records and maps extensions to them, reader first
 * and writer second. Height fields and text bitmaps go both ways, float maps are only read, and
 * MIF and SFI are only written.
 */
#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/text/TextFormats.h"

namespace zel::imageconv {

// readHeightField parses the very text that heightFieldToPgm makes, so a change to that function
// reaches both hooks.
const Converter HFtoPGM{
    .name = "HFtoPGM", .read = text::readHeightField, .readExact = text::heightFieldToPgm};
const Converter PGMtoHF{.name = "PGMtoHF", .write = text::writeHeightField};
const Converter PBITMtoPBM{
    .name = "PBITMtoPBM", .read = text::readTextBitmap, .form = {.plain = true, .comment = {}}};
const Converter PBMtoPBITMM{.name = "PBMtoPBITMM", .write = text::writeTextBitmap};
const Converter PFMtoPPM{
    .name = "PFMtoPPM", .read = text::readFloatMap, .readExact = text::floatMapToPpm};
const Converter PPMtoSFI{.name = "PPMtoSFI", .write = text::writeSfi};
const Converter PBMtoMIF{.name = "PBMtoMIF", .write = text::writeMif};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".hf", &HFtoPGM, &PGMtoHF},
    {".pfm", &PFMtoPPM, nullptr},
    {".mif", nullptr, &PBMtoMIF},
    {".sfi", nullptr, &PPMtoSFI},
    {".pbitm", &PBITMtoPBM, &PBMtoPBITMM},
};
// clang-format on

} // namespace zel::imageconv
