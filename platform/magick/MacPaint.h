// A check of MacPaint pictures, whose packed rows ImageMagick's coder reads without counting them.
#pragma once

#include "base/Bytes.h"

#include <string>

namespace zel::magick {

// Why the packed rows of a MacPaint picture do not give all 720 rows, or empty when they do. The
// coder draws the rows that the file does not hold white and says nothing.
std::string missingMacPaintRows(Bytes data);

} // namespace zel::magick
