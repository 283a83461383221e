// What a picture's file stores beside its pixels, as the properties sheet shows it: whether it is
// a palette picture and how large its colour map is, its colour space, its compression and its
// first embedded profile.
#pragma once

#include "magick/Image.h"

#include <cstddef>
#include <string>

namespace zel::magick {

struct StoredFacts
{
    bool palette = false; // every pixel is one of a few colours
    size_t mapEntries = 0; // entries of the colour map; 0 when the picture has none
    std::string colourSpace; // ImageMagick's name: "sRGB", "Gray", "CMYK" ...
    std::string compression; // ImageMagick's name: "JPEG", "LZW", "None" ...
    size_t firstProfileBytes = 0; // 0 when the picture carries no profile
};

// The facts of the first frame.
StoredFacts storedFactsOf(const Image& picture);

} // namespace zel::magick
