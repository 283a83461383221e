// PNG targets, encoded here on libpng rather than by ImageMagick, whose PNG coder lets one
// process write a single picture at a time: a batch then encodes on every core at once. The
// options act as the PNG sheet describes them: the quality's tens are the compression level and
// its units the row filter, and the kind chooses palette, RGB or RGB with alpha.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"
#include "magick/Image.h"

#include <string>
#include <utility>
#include <vector>

namespace zel::convert {

enum class PngKind
{
    Smallest, // the smallest lossless layout: grey, palette or full colour, with alpha if used
    Palette, // at most 256 colours in a palette (reduced to that when there are more)
    Rgb, // 8-bit RGB, without alpha
    Rgba, // 8-bit RGB with alpha
};

struct PngEncoding
{
    PngKind kind = PngKind::Smallest;
    int quality = 0; // 0 is 75: compression level 7 with adaptive filters
    int colours = 0; // reduce to at most this many colours first, 0 keeps them
    bool interlaced = false; // Adam7
    bool bare = false; // only the pixels: no gamma, background, resolution, texts or profiles
    // Texts that replace or join the picture's own ("comment" ...).
    std::vector<std::pair<std::string, std::string>> texts;
    bool compressTexts = false; // those texts in compressed chunks
    // With the smallest layout, 16-bit samples (grey or colour, with alpha if used) instead of
    // 8-bit ones: for pictures read from files of 16 bits a sample.
    bool deep = false;
};

// The first frame of `picture` as a PNG file, in 8-bit samples, or 16-bit ones when asked.
Result<ByteBuffer> writePng(const magick::Image& picture, const PngEncoding& encoding);

} // namespace zel::convert
