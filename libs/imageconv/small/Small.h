// Small picture formats: Mavica camera thumbnails (.411), GIMP brushes (.gbr), HP48 graphics
// objects (GROB), Nokia operator logos and group graphics, VIC-20 multicolour pictures, the
// TI-89 and TI-92 calculators' pictures and terminals' sixel pictures.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::small {

Result<Raster> readMavica(Bytes file); // 64 x 48, Y Y Y Y Cb Cr groups
Result<ByteBuffer> writeBmp(const Raster& picture); // 24-bit Windows bitmap

Result<Raster> readBrush(Bytes file); // grey (one byte a pixel) or RGBA brushes
Result<ByteBuffer> writeTga(const Raster& picture); // grey or 32-bit Targa, top row first

Result<Raster> readGrob(Bytes file);
Result<Raster> readNokiaLogo(Bytes file); // .nol
Result<Raster> readNokiaGroupGraphic(Bytes file); // .ngg
Result<Raster> readVic(Bytes file);
Result<Raster> readSixel(Bytes file); // RGBA: clear where nothing is drawn, if the file says so

// Picture variables of the TI-89 and TI-92 calculators (.89i, .92i, .9xi): black and white.
Result<Raster> readTiPicture(Bytes file);
Result<ByteBuffer> writeTi89Picture(const Raster& picture); // dark pixels are those below half

// Fractint's continuous-potential files (.pot): a GIF twice the width, high bytes of the 16-bit
// grey on the left, low bytes on the right.
Result<ByteBuffer> writePotential(const Raster& picture);

// IBM page segments (.pse, .psg): one bilevel IOCA image, uncompressed.
Result<Raster> readPageSegment(Bytes file);
Result<ByteBuffer> writePageSegment(const Raster& picture); // dark pixels are those below half

} // namespace zel::imageconv::small
