// Zavifrombmp: a list of pictures made into an AVI film, one picture a frame, all brought to one
// size; optionally with a sound file joined as its sound and the pictures compressed as Windows
// Media Video (version 8, with key frames) instead of kept uncompressed.
#pragma once

#include "base/Result.h"

#include "magick/Image.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace zel::video {

enum class AviSize
{
    Smallest = 0, // the smallest width and the smallest height, each picture stretched to it
    Largest = 1, // the largest of each, each picture centred on the background
    Preset = 2, // one of the preset sizes, each picture stretched to it
};

struct AviFromPictures
{
    AviSize size = AviSize::Smallest;
    int preset = 0; // 0 352x288, 1 480x576, 2 720x576, 3 352x240, 4 480x480, 5 720x480
    bool compress = false;
    uint32_t background = 0; // red in the low byte, then green, then blue
    std::vector<std::filesystem::path> pictures;
    int framesPerSecond = 1;
    std::filesystem::path target;
    std::filesystem::path sound; // empty for none
    // Reads the first picture of a file, only its size when `sizeOnly`; ImageMagick's reader
    // when empty.
    std::function<Result<magick::Image>(const std::filesystem::path& path, bool sizeOnly)> read;
    // Called with the index of the picture in hand (the last one while the rest of the sound is
    // joined) and the pictures in all; false stops the film, which is then not written.
    std::function<bool(int done, int count)> progress;
};

// The number of frames written; pictures that cannot be read are left out and not counted.
// Nothing is left at the target when no picture can be read or the film cannot be written.
Result<int> aviFromBmp(const AviFromPictures& job);

} // namespace zel::video
