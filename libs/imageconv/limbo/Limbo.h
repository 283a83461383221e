// LIMBO fractal pictures: square range blocks, optionally split in a quadtree, each a uniform grey
// or a scaled, offset and mirrored copy of a domain square twice its size; six passes of these
// maps over a black picture give the grey or colour picture.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::limbo {

Result<Raster> read(Bytes file);

} // namespace zel::imageconv::limbo
