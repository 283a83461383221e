// Writers of 8-bit home-computer pictures: C64 Koala Painter files (colours chosen by nearness
// in brightness and colour difference, with error diffusion, at most four a cell) and four-colour
// ".bin" pictures of two bits a pixel.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::c64 {

// The top left 160 x 200 pixels of the picture.
Result<ByteBuffer> writeKoala(const Raster& picture);
// At most four colours; the darkest is written as 3.
Result<ByteBuffer> writeFourColours(const Raster& picture);

} // namespace zel::imageconv::c64
