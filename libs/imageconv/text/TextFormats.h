// Small formats of numbers and text: float height fields (.hf), text bitmaps, text float maps
// (.pfm), SFI tables of pixel values and MIF drawings of one rectangle per black pixel.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::text {

// A plain PGM whose maxval is the largest height times 255; negative heights count as 0.
Result<ByteBuffer> heightFieldToPgm(Bytes file);
Result<Raster> readHeightField(Bytes file);
Result<ByteBuffer> writeHeightField(const Raster& picture);

Result<Raster> readTextBitmap(Bytes file);
Result<ByteBuffer> writeTextBitmap(const Raster& picture);

// A plain PPM whose samples span 0..255 from the smallest to the largest value of the file.
Result<ByteBuffer> floatMapToPpm(Bytes file);
Result<Raster> readFloatMap(Bytes file);

Result<ByteBuffer> writeSfi(const Raster& picture);
Result<ByteBuffer> writeMif(const Raster& picture);

} // namespace zel::imageconv::text
