// Sprite files of the Acorn desktop: a sprite area without its first word (the area's size),
// then the sprites one after another. Each sprite names its screen mode, which gives the bits a
// pixel (old mode numbers, or a mode word with the sprite type and its resolution), and may carry
// a palette and a transparency mask. Rows are word-aligned, top row first, and the leftmost
// pixel sits in the lowest bits of its byte.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::sprite {

// The first sprite of a file, as 8-bit RGB, or RGBA when the sprite has a mask.
Result<Raster> readSpriteFile(Bytes file);

// A file of one 32-bit sprite named "picture", 90 dots per inch each way, without a mask.
Result<ByteBuffer> writeSpriteFile(const Raster& picture);

} // namespace zel::sprite
