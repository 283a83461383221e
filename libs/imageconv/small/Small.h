// Small picture formats: Mavica camera thumbnails (.411), GIMP brushes (.gbr), HP48 graphics
// objects (GROB), Nokia operator logos and group graphics, and VIC-20 multicolour pictures.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::small {

Result<Raster> readMavica(Bytes file); // 64 x 48, Y Y Y Y Cb Cr groups
Result<ByteBuffer> writeBmp(const Raster& picture); // 24-bit Windows bitmap

Result<Raster> readBrush(Bytes file); // grey (one byte a pixel) or RGBA brushes
Result<ByteBuffer> writeTga(const Raster& picture); // grey or 32-bit Targa, top row first

Result<Raster> readGrob(Bytes file);
Result<Raster> readNokiaLogo(Bytes file); // .nol
Result<Raster> readNokiaGroupGraphic(Bytes file); // .ngg
Result<Raster> readVic(Bytes file);

} // namespace zel::imageconv::small
