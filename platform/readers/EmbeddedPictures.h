// Finds the JPEG, PNG, GIF and BMP pictures that a file carries inside it: the previews of
// container, cache and thumbnail files, and known pictures behind a foreign header. Each find is
// checked through its structure up to its end marker, so random bytes give nothing. The scan is
// linear in the size of the file.
#pragma once

#include "base/Bytes.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace zel::readers {

struct EmbeddedPicture
{
    std::string_view coder; // "JPEG", "PNG", "GIF" or "BMP"
    size_t offset = 0;
    size_t size = 0;
};

// The pictures in the order they stand in the file; none overlaps another.
std::vector<EmbeddedPicture> findEmbeddedPictures(Bytes file);

} // namespace zel::readers
