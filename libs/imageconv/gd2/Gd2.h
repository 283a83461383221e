// GD2 pictures (the chunked format of the GD library: palette or true colour, raw or each chunk
// compressed with zlib) and the PNG files they are converted to.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::gd2 {

// An RGBA picture; GD's 7-bit alpha (0 opaque, 127 clear) becomes 8-bit alpha.
Result<Raster> read(Bytes file);

// An 8-bit RGBA PNG of any picture.
Result<ByteBuffer> writePng(const Raster& picture);

} // namespace zel::imageconv::gd2
