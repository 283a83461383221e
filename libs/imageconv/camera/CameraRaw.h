// Raw sensor files of early digital cameras: COMET (".cmt") and Kodak DC25 (".k25") mosaics of
// 243 rows, turned into colour by one pipeline: interpolation, colour separation, gains and
// saturation, automatic black and white levels and a gamma curve.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::camera {

Result<Raster> readComet(Bytes file);
Result<Raster> readDc25(Bytes file);

} // namespace zel::imageconv::camera
