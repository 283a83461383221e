// Palette D of the C64 readers and writers: red, green and blue, with the brightness and colour
// differences by which the Koala writer chooses colours.
#pragma once

#include <array>

namespace zel::imageconv::c64 {

struct PaletteColour
{
    int red, green, blue;
    int y, u, v;
};

// Palette D with its brightness and colour differences.
inline constexpr std::array<PaletteColour, 16> paletteD{PaletteColour{0, 0, 0, 0, 128, 128},
    {240, 240, 240, 240, 128, 128}, {240, 0, 0, 72, 103, 235}, {0, 240, 240, 168, 153, 21},
    {240, 0, 240, 98, 179, 219}, {0, 240, 0, 141, 78, 38}, {0, 0, 240, 26, 205, 112},
    {240, 240, 0, 213, 52, 145}, {240, 96, 0, 128, 82, 199}, {160, 64, 0, 85, 98, 176},
    {240, 112, 112, 150, 115, 185}, {80, 80, 80, 80, 128, 128}, {128, 128, 128, 128, 128, 128},
    {144, 240, 144, 200, 108, 93}, {144, 144, 240, 154, 159, 122}, {176, 176, 176, 176, 128, 128}};

} // namespace zel::imageconv::c64
