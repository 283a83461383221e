// Lossless JPEG (the predictive process of ITU-T T.81 Annex H): Huffman-coded differences from
// one of seven predictors, one or three components, 2 to 16 bits a sample.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::ljpeg {

// The first scan as a raw PGM or PPM whose maxval is 2^P - 1; samples above 8 bits take two
// bytes, most significant first.
Result<ByteBuffer> readToPnm(Bytes file);
Result<Raster> read(Bytes file);

} // namespace zel::imageconv::ljpeg
