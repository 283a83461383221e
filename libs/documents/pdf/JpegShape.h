// The size and samples of a JPEG picture, as its frame header gives them, for declaring it in a
// document without decoding it.
#pragma once

#include "base/Bytes.h"

#include <optional>

namespace zel::pdf {

// What a JPEG's frame header says of its samples.
struct JpegShape
{
    int width = 0;
    int height = 0;
    int components = 0;
    bool adobe = false; // an Adobe segment: CMYK samples are stored inverted
};

// Nothing when the bytes are no JPEG or its frame has other than 1, 3 or 4 components.
std::optional<JpegShape> jpegShape(Bytes file);

} // namespace zel::pdf
