// Palm OS Image Viewer databases (type "vIMG", creator "View"): one picture record of black and
// white or four grey levels, raw or run-length packed.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <string_view>

namespace zel::imageconv::palm {

// A Bit picture for black and white, Gray8 (255, 170, 85, 0) for four grey levels.
Result<Raster> read(Bytes file);

// A black-and-white database named `name`, the picture at the top left of a white area at least
// 160 x 160 pixels whose width is a multiple of 16.
Result<ByteBuffer> write(const Raster& picture, bool compressed, std::string_view name);

// Run-length packing of the record data, and its reverse into exactly `size` bytes, which fails
// when the packets end before they fill them.
ByteBuffer pack(Bytes data);
Result<ByteBuffer> unpack(Bytes packed, size_t size);

} // namespace zel::imageconv::palm
