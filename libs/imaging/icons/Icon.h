// Icons (.ico) and cursors (.cur) written from a picture, in one or more sizes and colour depths,
// optionally with one colour made transparent.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"
#include "imaging/icons/Dib.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zel::icons {

struct IconFormat
{
    int size = 32; // width and height in pixels, 1 to 256
    int bitsPerPixel = 8; // 1, 4, 8, 24 or 32
    friend bool operator==(const IconFormat&, const IconFormat&) = default;
};

enum class IconKind
{
    Icon = 1,
    Cursor = 2
};

struct IconOutcome
{
    int images = 0; // formats written
    std::vector<std::string> notices; // formats left out, for the caller to show
};

// The file's bytes. Pixels of `transparentColour` (0x00BBGGRR) become transparent; a 32-bit
// source's own alpha is kept. A format given twice is written once, with a notice.
Result<ByteBuffer> makeIconFile(const DibPicture& source, std::span<const IconFormat> formats,
    IconKind kind, std::optional<int> transparentColour, IconOutcome* outcome = nullptr);

// Reads the BMP `source` and writes the icon or cursor `target` (a cursor unless the extension is
// ".ico"), atomically. An unreadable source is an error, never a black icon.
Result<IconOutcome> saveICON(bool transparency, int transparentColour,
    const std::filesystem::path& source, const std::filesystem::path& target,
    std::span<const IconFormat> formats);

// The colour tables that pictures are reduced to: the 16 VGA colours, and a 6x6x6 cube with greys.
const std::vector<Rgba>& vgaPalette();
const std::vector<Rgba>& cubePalette();

} // namespace zel::icons
