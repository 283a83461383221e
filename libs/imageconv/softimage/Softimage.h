// Softimage PIC pictures (channel packets, raw or run-length scan lines) and Bio-Rad confocal
// pictures (a 76-byte header, then 8-bit or 16-bit grey pictures), two of the formats behind
// ".pic".
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::softimage {

Result<Raster> readSoftimage(Bytes file);
// The first picture of a Bio-Rad file.
Result<Raster> readBioRad(Bytes file);

} // namespace zel::imageconv::softimage
