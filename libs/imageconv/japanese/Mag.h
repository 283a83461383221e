// MAG ("MAKI02") pictures of Japanese personal computers: 16 or 256 colours, two-byte pixel units
// either stored or copied from one of fifteen places to the left and above, chosen by flags.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::mag {

// A raw PPM whose comment lines keep the picture's position, its comment and its palette.
Result<ByteBuffer> readToPnm(Bytes file);
Result<Raster> read(Bytes file);

// A MAG file of at most 256 colours, every pixel unit stored. The PNM form keeps the palette's
// order, the position and the comment that the reader's comment lines give.
Result<ByteBuffer> write(const Raster& picture);
Result<ByteBuffer> writeFromPnm(Bytes file);

} // namespace zel::imageconv::mag
