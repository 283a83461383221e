// Checks of the layout of formats whose outside readers decode a cut or damaged file without a
// word, leaving the rows or frames past the end black: each reads the sizes, offsets and counts
// that the file's own header gives and says what of the picture the bytes cannot hold. An empty
// answer means the file holds all it claims, or is not of the format (its reader then says what
// it is).
#pragma once

#include "base/Bytes.h"

#include <string>

namespace zel {

// An SGI picture: a 512-byte header (magic 474, the storage, bytes a sample, the dimension, the
// width, height and channels, 16 bits big-endian each), then the samples as they stand or, run
// length coded, two tables of a start and a length (32 bits) for every row of every channel.
std::string missingSgiRows(Bytes file);

// A Pixar picture: a 1024-byte header (0x80 0xE8, the height and width at 416 and 418, 16 bits
// little-endian, the kind of samples at 424: 0x08 grey, 0x0E RGB, 0x0F RGBA), then the rows of
// samples as they stand.
std::string missingPixarRows(Bytes file);

// An animation of the FLI family: a 128-byte header (the file's size, 32 bits little-endian, the
// magic 0xAF11 or 0xAF12, the frame count, the width and height), then chunks of a size (32 bits)
// and a type, a frame being of type 0xF1FA.
std::string missingFlicFrames(Bytes file);

} // namespace zel
