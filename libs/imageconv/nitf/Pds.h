// PDS images with an attached text label: the label's RECORD_BYTES, ^IMAGE, LINES and
// LINE_SAMPLES say where the 8-bit grey samples start and how many there are.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::pds {

Result<Raster> read(Bytes file);

} // namespace zel::imageconv::pds
