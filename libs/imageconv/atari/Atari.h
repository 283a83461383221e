// Atari ST pictures: Degas (.pi1 low and .pi2 medium resolution, with their palette), Art Director
// (.art, its own palette) and STAD packed monochrome pictures (.pac).
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::atari {

// Degas: a resolution word (0 low, 1 medium), 16 palette words, 16000 image words.
Result<Raster> readDegas(Bytes file);
// Art Director: 16000 image words of a low-resolution picture and the built-in palette.
Result<Raster> readArtDirector(Bytes file);
// STAD: "pM85" (packed by rows) or "pM86" (by columns), 640 x 400.
Result<Raster> readStad(Bytes file);

} // namespace zel::imageconv::atari
