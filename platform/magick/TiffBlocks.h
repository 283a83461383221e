// ImageMagick decodes a TIFF from memory without a word when a strip or tile cannot be read (one
// that lies past the file's end, or whose coded data breaks off), leaving its pixels black. Here
// every strip and tile of every picture in the file is decoded once by libtiff itself, whose
// errors say which one failed.
#pragma once

#include "base/Bytes.h"

#include <string>

namespace zel::magick {

// Why a strip or tile of the TIFF file cannot be decoded, or "" when all can (or the file is no
// TIFF, or one that libtiff cannot open: ImageMagick then says what is wrong).
std::string undecodableTiffBlocks(Bytes file);

} // namespace zel::magick
