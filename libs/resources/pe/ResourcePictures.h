// The pictures among a module's resources: icon and cursor groups and their images, and bitmaps,
// each turned into a file of its own kind. Every header is checked against the bytes it describes.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"

#include <cstdint>
#include <vector>

namespace zel::resources {

// One image of an icon or cursor group.
struct GroupEntry
{
    int width = 0;
    int height = 0;
    int colours = 0;
    int planes = 0;
    int bitCount = 0;
    uint32_t size = 0;
    uint16_t id = 0; // the name of the icon or cursor resource that holds the image
};

// The directory of a group resource (icons, or cursors when `cursors`).
Result<std::vector<GroupEntry>> readGroup(Bytes group, bool cursors);

// What an icon or cursor image says of itself: its size (the bitmap's height halved, since it
// holds the mask too), and its bits per pixel (planes times bit count).
struct ImageFacts
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    bool compressed = false; // a PNG stream instead of a bitmap
};

Result<ImageFacts> iconImageFacts(Bytes image);
// A cursor image begins with its hot spot (two 16-bit numbers) before the bitmap.
Result<ImageFacts> cursorImageFacts(Bytes image);

// An icon file (".ico") holding the one image, its directory entry made from the image's header.
Result<ByteBuffer> iconFile(Bytes image);
// A cursor file (".cur") holding the one image, with its hot spot in the directory entry.
Result<ByteBuffer> cursorFile(Bytes image);
// A bitmap file (".bmp") from a bitmap resource, which lacks the file header.
Result<ByteBuffer> bitmapFile(Bytes bitmap);

} // namespace zel::resources
