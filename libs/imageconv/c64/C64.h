// Commodore 64 pictures: the character-cell bitmap of 40 x 25 cells (hires or multicolour) drawn
// by one renderer from a table of file layouts, the four palettes of the paint programs, and the
// run-length packed cell bitmaps of the ".pg" family.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::c64 {

Result<Raster> readHpi(Bytes file);
Result<Raster> readHires(Bytes file); // set bits white
Result<Raster> readHiresInverted(Bytes file); // set bits black (.ish, .flx)
Result<Raster> readDoodle(Bytes file);
Result<Raster> readHed(Bytes file);
Result<Raster> readHsi(Bytes file);
Result<Raster> readMon(Bytes file);
Result<Raster> readPmg(Bytes file);
Result<Raster> readKoala(Bytes file);
// A Koala picture that ends before its background byte (load address, bitmap, screen and colour
// memory only), drawn on background 0, one pixel for each multicolour pixel (160 by 200).
Result<Raster> readKoala160(Bytes file);
Result<Raster> readAmica(Bytes file); // packed Koala data
Result<Raster> readPrintfox(Bytes file); // the ".pg" family

// FLI, AFLI and BFLI pictures (and Koala-type files), told apart by their first bytes, drawn with
// palette D.
Result<Raster> readFli(Bytes file);
// Pictures whose parts are rearranged into the Koala-type layout before drawing.
Result<Raster> readCdu(Bytes file);
Result<Raster> readDrz(Bytes file);
Result<Raster> readSar(Bytes file);
Result<Raster> readA64(Bytes file);
Result<Raster> readP64(Bytes file);
// Two pictures blended into one: FFL (one bitmap, two screen sets) and IFL (interlaced, 321 wide).
Result<Raster> readFfl(Bytes file);
Result<Raster> readIfl(Bytes file);

} // namespace zel::imageconv::c64
