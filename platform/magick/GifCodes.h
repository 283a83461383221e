// A check of a GIF file's compressed pixel codes, which ImageMagick's coder does not make.
#pragma once

#include "base/Bytes.h"

#include <cstddef>
#include <string>

namespace zel::magick {

// Why the pixel codes of a GIF's frames first to first + count - 1 (every frame from the first
// when count is 0) cannot be decoded, or empty when they can, or when the file is no GIF or ends
// early (the coder itself tells of that). A code that the decoder's table does not hold yet
// makes the coder invent the pixels that follow without a word.
std::string brokenGifCodes(Bytes data, size_t first = 0, size_t count = 0);

} // namespace zel::magick
