// MAG ("MAKI02") pictures of Japanese personal computers: 16 or 256 colours, two-byte pixel units
// either stored or copied from one of fifteen places to the left and above, chosen by flags.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <filesystem>
#include <string_view>

namespace zel::imageconv::mag {

// A raw PPM whose comment lines keep the picture's position, its comment and its palette, and
// the source's name when one is given (at most 14 characters of it).
Result<ByteBuffer> readToPnm(Bytes file, std::string_view sourceName = {});
Result<Raster> read(Bytes file);
// The file mode: the PPM above, named after its source, to `target`.
Status convertToPnm(const std::filesystem::path& source, const std::filesystem::path& target);

// A MAG file of at most 256 colours, every pixel unit stored. The PNM form keeps the palette's
// order, the position and the comment that the reader's comment lines give.
Result<ByteBuffer> write(const Raster& picture);
Result<ByteBuffer> writeFromPnm(Bytes file);

} // namespace zel::imageconv::mag
