// Compositions of pictures: a panorama of the selection side by side or one under the other, a
// morph from one picture into another as an animated GIF, and the animated logo strip of ten
// 22 by 22 frames.
#pragma once

#include "base/Result.h"
#include "publish/share/LongWork.h"

#include <filesystem>
#include <vector>

namespace zel::publish {

namespace fs = std::filesystem;

struct PanoramaRequest
{
    std::vector<fs::path> files;
    bool vertical = false;
    bool thumbnails = false; // tiles of 150 by 150
    fs::path target; // a JPEG file
};

struct PanoramaOutcome
{
    int tileWidth = 0;
    int tileHeight = 0;
    std::vector<fs::path> leftOut; // files that are no readable picture
};

// Every picture is stretched to one tile size: the largest width and height of the pictures, or
// 150 by 150 with thumbnails.
Result<PanoramaOutcome> makePanorama(const PanoramaRequest& request, WorkProgress& progress);

struct MorphRequest
{
    fs::path source;
    fs::path target;
    int between = 10; // pictures between the two; 0 or less gives 10
    fs::path gif; // the animated GIF
    fs::path framesFolder; // where the frames are kept as name_N.bmp; empty: not kept
};

// The frames of a morph are of the source's size; the target is scaled to it.
Result<std::vector<fs::path>> makeMorph(const MorphRequest& request);

// Ten frames of a morph between two pictures at 22 by 22 pixels, one under the other, as a BMP.
Status makeLogoStrip(const fs::path& first, const fs::path& second, const fs::path& target);

} // namespace zel::publish
