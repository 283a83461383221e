// ".pic" pictures of two families: Psion PIC bitmaps (black and white, or four greys in two
// bitmaps) read and written, and PC Paint pictures (1 or 8 bits a pixel, run-length blocks), alone
// or as the first picture inside a GRASP library.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <cstdint>

namespace zel::imageconv::pcpaint {

// The CRC of a Psion bitmap: polynomial 0x1021, initial value 0, most significant bit first.
uint16_t psionChecksum(Bytes data);

Result<Raster> readPsion(Bytes file); // the first bitmap
// One bitmap for a bitmap picture, two (black, grey) for others.
Result<ByteBuffer> writePsion(const Raster& picture);

Result<Raster> readPcPaint(Bytes file);
Result<Raster> readGrasp(Bytes file); // the first picture within the first 10000 bytes

} // namespace zel::imageconv::pcpaint
