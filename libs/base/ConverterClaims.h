// Checks of the headers that outside converters trust: a converter that takes its memory from a
// header's sizes, or walks them past its own arrays, is handed only a file whose sizes its bytes
// can hold. A file that is not of the format passes, and the converter says what it is.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"

#include <cstdint>

namespace zel {

// A CMU window manager bitmap: a magic number, the width and height (32 bits, big-endian) and
// the depth, then rows of whole bytes, eight pixels each. `head` holds at least its first 14
// bytes, `fileSize` is the whole file's.
Status checkCmuBitmapClaim(Bytes head, uint64_t fileSize);

// A MicroDesign area: 128 bytes of header text whose 22nd byte tells the version, then the rows
// and the bytes of a row (16 bits, little-endian, which the converter takes as signed), then the
// rows. The first version packs a run of up to 256 equal bytes into two; the later one gives each
// row at least one byte. Its converter frees its rows twice when the sizes are out of its range.
Status checkMicroDesignClaim(Bytes file);

} // namespace zel
