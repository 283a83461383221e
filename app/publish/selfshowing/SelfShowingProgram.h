// Self-showing pictures: a copy of the Zbin stub with a window title and two about texts written
// into its picture block and a BMP picture appended, marked executable.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"
#include "magick/Image.h"

#include <filesystem>
#include <string>

namespace zel::publish {

struct SelfShowingTexts
{
    std::string title; // at most 79 bytes are kept
    std::string about1; // at most 255 bytes each
    std::string about2;
};

// Writes `program` from `stub` and `bmp`, atomically; an existing program is replaced whole.
Status buildSelfShowingProgram(const std::filesystem::path& stub,
    const std::filesystem::path& program, Bytes bmp, const SelfShowingTexts& texts);

// The BMP that a self-showing program shows: the picture reduced to `colours` (2, 16 or 256,
// run-length compressed at 256; 255 keeps true colour).
Result<ByteBuffer> selfShowingPicture(const std::filesystem::path& picture, int colours);
// The same for a picture in memory (the viewer's current version).
Result<ByteBuffer> selfShowingPicture(const magick::Image& picture, int colours);

} // namespace zel::publish
