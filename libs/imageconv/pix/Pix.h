// ".pix" pictures: VORT image files (tagged objects: a directory, an image, a colour map) are
// read; 24-bit run-length pictures (five 16-bit words, then count, blue, green, red packets) are
// written.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::pix {

Result<Raster> readVort(Bytes file);
Result<ByteBuffer> writeRunLength(const Raster& picture);

} // namespace zel::imageconv::pix
