// Checks of the headers that outside converters and ImageMagick's coders trust: a reader that
// takes its memory from a header's sizes, or walks them past its own arrays, is handed only a file
// whose sizes its bytes can hold. A file that is not of the format passes, and its reader says
// what it is.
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

// A wireless bitmap: its type (0) and a header byte, then the width and the height as numbers of
// seven bits a byte, the highest first, every byte but the last with its top bit set; then rows
// of whole bytes, eight pixels each. Its converter takes the rows' memory from the header.
Status checkWirelessBitmapClaim(Bytes file);

// An X window dump: 25 header fields of 32 bits, big-endian or little-endian (the version, the
// second, reads 7): the header's size, the version, the format, the depth, the width and the
// height; the bits of a pixel are the 12th, the bytes of a row the 13th and the colours the 20th.
// The colours follow, 12 bytes each, then the rows. Its converter walks the rows and columns that
// the header claims, for minutes when a row holds fewer pixels than the width; ImageMagick's coder
// takes the memory of the colour map and of the rows from the header before it reads them.
Status checkWindowDumpClaim(Bytes file);

} // namespace zel
