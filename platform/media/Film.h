// The one door to FFmpeg's libraries for pictures: one frame of a film as a Raster, and the codec
// of a film's picture stream. Files are opened by path with the "file:" protocol, so that no
// name is ever read as a protocol or a pattern.
#pragma once

#include "base/Raster.h"
#include "base/Result.h"

#include <filesystem>
#include <string>

namespace zel::media {

// The frame at `percent` of the film's length (0 gives the first frame), as 8-bit RGB.
Result<Raster> filmFrame(const std::filesystem::path& path, double percent = 0);

// The short name of the codec of the first picture stream: "mjpeg", "h264" ...
Result<std::string> pictureCodec(const std::filesystem::path& path);

// True when the film's pictures are motion JPEG (a .mov that is a row of JPEG pictures).
bool isMotionJpeg(const std::filesystem::path& path);

} // namespace zel::media
