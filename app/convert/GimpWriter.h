// XCF targets, written through GIMP where it is installed.
#pragma once

#include "base/Result.h"
#include "convert/Writers.h"

namespace zel::convert {

bool gimpInstalled();

// The first frame as an XCF file of one layer.
Result<ByteBuffer> writeXcf(const magick::Image& frames, const TargetOptions& options);

} // namespace zel::convert
