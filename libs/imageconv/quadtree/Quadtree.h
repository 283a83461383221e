// Recursive quadtree pictures: MRF (black and white, magic "MRF1") and PRF (one or three channels
// of up to 8 bits, magic "PRF1"). Bands of 64 rows are coded as 64 x 64 blocks that split into
// quarters until their pixels share their remaining bits.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <cstdint>
#include <vector>

namespace zel::imageconv::quadtree {

// Channel planes of one byte a sample, values 0 .. 2^bits - 1 (1 is white in a 1-bit picture).
struct Planes
{
    bool mrf = false;
    int width = 0;
    int height = 0;
    int bits = 8;
    int channels = 1;
    std::vector<std::vector<uint8_t>> planes;
};

Result<Planes> decode(Bytes file);
// Fails, before any memory is taken, for a file whose header is no quadtree picture's or claims
// more than the rest of the file can hold.
Status checkHeader(Bytes file);
ByteBuffer encode(const Planes& picture);

// Raw PBM, PGM (maxval 2^bits - 1) or PPM of a decoded file.
Result<ByteBuffer> readToPnm(Bytes file);
Result<Raster> read(Bytes file);
// PRF from a picture (8 bits, or 1 for a bitmap) or from a PNM file whose maxval is 2^d - 1.
Result<ByteBuffer> writePrf(const Raster& picture);
Result<ByteBuffer> writePrfFromPnm(Bytes file);
// MRF from a bitmap; the padding takes the colour of most of the last column and row.
Result<ByteBuffer> writeMrf(const Raster& picture);

} // namespace zel::imageconv::quadtree
