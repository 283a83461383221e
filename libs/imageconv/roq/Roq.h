// RoQ films: chunks of vector-quantised YUV 4:2:0 pictures with motion compensation. Frames are
// decoded in order from the first; sound chunks are passed over.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <filesystem>
#include <functional>

namespace zel::imageconv::roq {

// The number of video frames.
Result<int> frameCount(Bytes file);

// Decodes every frame once, handing each (numbered from 1) from number `from` on to `take`; stops
// at its first failure. The frames before `from` are decoded only, not made into pictures.
Status decodeFrames(
    Bytes file, const std::function<Status(int, const Raster&)>& take, int from = 1);

// One frame, counted from 1 (numbers below 1 give the first).
Result<Raster> frame(Bytes file, int number);
Result<Raster> firstFrame(Bytes file);

// Every frame to its own PPM file: the target's name followed by the frame's number in four
// digits and ".ppm" ("movie.ppm0001.ppm"). Fails when the film holds no frame.
Status writeFrames(const std::filesystem::path& source, const std::filesystem::path& target);

} // namespace zel::imageconv::roq
