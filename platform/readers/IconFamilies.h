// Two containers of small pictures: the animated cursor (a RIFF "ACON" file whose frames are
// cursor files) and the icon family of the Mac (an "icns" file of elements, each one size and
// depth of the same icon).
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <vector>

namespace zel::readers {

// The frames of an animated cursor, each a whole cursor or icon file, in the order they are
// stored (the "seq " chunk only orders the showing).
Result<std::vector<Bytes>> animatedCursorFrames(Bytes file);

// The largest picture of an icon family, with its mask as alpha. Elements that carry a PNG or
// JPEG 2000 picture are returned as `embedded` for the caller's decoder instead, when they are
// the largest.
struct AppleIcon
{
    Raster picture; // empty when `embedded` holds the largest
    Bytes embedded; // a PNG or JPEG 2000 picture inside the file
    bool embeddedIsPng = false;
};
Result<AppleIcon> readAppleIcon(Bytes file);

} // namespace zel::readers
