// Group 3 fax pictures: the one-dimensional data of many fax programs' files, each behind its own
// container header, and the Structured Fax File (SFF) of CAPI, written one page a file.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

namespace zel::imageconv::fax {

enum class BitOrder
{
    MostSignificantFirst,
    LeastSignificantFirst,
};

// Decodes modified Huffman rows until the data ends, a bad code or three empty rows in a row.
// `width` 0 takes the widest row; rows hold at most 10800 pixels and a page 14400 rows.
Result<Raster> decode(Bytes data, BitOrder order, int width = 0);

// The containers, by the extension of their files.
Result<Raster> readPlainMsb(Bytes file); // .fax
Result<Raster> readPlainLsb(Bytes file); // most others
Result<Raster> readBfx(Bytes file); // data from byte 2048
Result<Raster> readWfx(Bytes file); // the width at byte 3
Result<Raster> readAfter192(Bytes file); // .fxo, .fxr, .fxs, .fxd

// A one-page SFF file, rows coded as modified Huffman runs.
Result<ByteBuffer> writeSff(const Raster& picture);

} // namespace zel::imageconv::fax
