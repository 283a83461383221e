// Run-length Sun rasters, unpacked into the standard type before ImageMagick's coder reads them.
#pragma once

#include "base/Bytes.h"

#include <optional>
#include <string>

namespace zel::magick {

struct UnpackedSunRaster
{
    ByteBuffer file; // the same picture as a standard Sun raster, or empty when it cannot be made
    std::string damage; // why the runs do not give every row, or empty
    std::string refused; // why the file cannot hold the picture its header claims, or empty
};

// A run-length Sun raster (type 2) as the standard type (type 1), or nothing for other files.
// The coder reads the runs of rows of an odd width without their filling byte, which slants
// the picture, and takes their true colour as red, green, blue where it is stored blue, green,
// red; and where the runs end early it draws the rest black without a word.
std::optional<UnpackedSunRaster> unpackSunRunLength(Bytes data);

} // namespace zel::magick
