// LFF tiled pictures: a 512-byte header (magic 0xE880), a table of tile offsets and tiles of
// pixel lines, raw or run-length coded in blocks of 1024 bytes.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <string_view>

namespace zel::imageconv::lff {

// Header numbers are read in either byte order: the files of other programs hold them least
// significant byte first, ours most significant first.
Result<Raster> read(Bytes file);
// One raw tile of three channels.
Result<ByteBuffer> write(const Raster& picture, std::string_view label = {});

} // namespace zel::imageconv::lff
