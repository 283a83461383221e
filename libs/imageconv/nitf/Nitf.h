// NITF 2.0 imagery files (the first image, uncompressed, one block, 8-bit samples: RGB, RGB with a
// look-up table, or mono), written as PNM with the main header fields as comment lines; and PDS
// images with an attached text label.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::nitf {

// A raw P5 or P6 file whose comment lines name the file's and the image's header fields.
Result<ByteBuffer> readToPnm(Bytes file);
Result<Raster> read(Bytes file);

} // namespace zel::imageconv::nitf
