// The block that a self-showing picture program carries: its window title, the two texts of its
// about box and where its picture begins. The builder finds the block by its marker in the stub's
// bytes, fills it in and appends the picture; the stub reads it from its own data.
#pragma once

#include <cstdint>

namespace zel::zbin {

// The marker, "ZELMORAND:PICTURE-BLOCK:v01" and its terminator, must stand once in the stub.
constexpr int markerBytes = 28;
constexpr int titleBytes = 80;
constexpr int aboutBytes = 256;

struct PictureBlock
{
    char marker[markerBytes];
    char title[titleBytes];
    char about1[aboutBytes];
    char about2[aboutBytes];
    uint32_t pictureOffset; // little-endian; the stub's own length once built
};

// The builder writes the fields at these places, without padding between them.
static_assert(sizeof(PictureBlock) == markerBytes + titleBytes + 2 * aboutBytes + 4);

} // namespace zel::zbin
