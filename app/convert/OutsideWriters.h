// Writers of target rows that ImageMagick cannot write: DXF drawings traced from the picture's
// dark areas (potrace) and HDF 4 raster images (the HDF library). Each gives the bytes of one
// file; the engine names and writes it.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"
#include "core/settings/JpmOptions.h"
#include "magick/Image.h"

#include <string>

namespace zel::convert {

// The outlines of the picture's dark pixels as closed polylines of a DXF drawing, one pixel
// 1/300 inch, in inches.
Result<ByteBuffer> writeTracedDxf(const magick::Image& picture);

// The picture as a 24-bit HDF 4 raster image, JPEG-compressed at `quality` (1 to 100).
Result<ByteBuffer> writeHdfRaster(const magick::Image& picture, int quality = 75);

// The pages as a JPM document, coded by the optional module Zjpm with the JPM settings; without
// the module, the notice that names what is missing.
// `library` is the module's file, found on the loader's path.
Result<ByteBuffer> writeJpm(const magick::Image& pages, const core::JpmOptions& jpm,
    const std::string& library = "libzjpm.so");

// True when the optional module that writes JPM documents is installed.
bool jpmModuleInstalled();

// Adds the writers to the writer table under their row ids.
void registerOutsideWriters();

} // namespace zel::convert
