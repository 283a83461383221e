// Pictures as text: each character stands for a cell of the picture, a darker cell for a
// character with more ink.
#pragma once

#include "base/Raster.h"
#include "base/Result.h"

#include <string>

namespace zel::imageconv {

struct AsciiArtOptions
{
    // The user's text, laid character after character into the darkest cells; empty: the ramp
    // alone draws them.
    std::string text;
    bool dither = false; // spread each cell's error onto its neighbours
    bool twoLevels = false; // only ink and paper: the text (or "#") and spaces
    bool inverse = false; // light text on a dark screen: ink where the picture is light
};

// The ramp of characters, from paper to full ink.
inline constexpr std::string_view asciiRamp = " .:-=+*#%@";

// Draws `cells`, a grey picture of one pixel a character (Gray8), as lines of text ending in "\n".
Result<std::string> asciiArt(const Raster& cells, const AsciiArtOptions& options);

} // namespace zel::imageconv
