// Binary tree predictive coding (BTPC, version 5): a pyramid of sample grids rebuilt coarse to
// fine, every point predicted from the shape of its four neighbours, residuals coded as
// quantisation indices under a binary tree of node flags, with Huffman and run-length coders.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::btpc {

// A raw PPM whose maximum sample value is the largest component maximum of the file.
Result<ByteBuffer> readToPnm(Bytes file);
Result<Raster> read(Bytes file);

} // namespace zel::imageconv::btpc
