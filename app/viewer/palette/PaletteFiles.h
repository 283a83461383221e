// Palette files: Photoshop swatches (.aco), Windows RIFF and Paint Shop Pro text palettes (.pal),
// CF Studio palettes (.hpl) and Fireworks colour tables (.act) are read; RIFF and Paint Shop Pro
// palettes are written. A palette is a list of up to 256 colours.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"

#include <QColor>
#include <QImage>

#include <optional>
#include <string>
#include <vector>

namespace zel::viewer {

using Palette = std::vector<QColor>;

enum class PaletteFormat
{
    PhotoshopSwatches = 1,
    WindowsOrPaintShop = 2,
    CfStudio = 3,
    Fireworks = 4,
};

Result<Palette> readPalette(Bytes file, PaletteFormat format);
// "RIFF" ... "PAL " "data": four bytes a colour and four closing zero bytes counted in the sizes.
ByteBuffer writeRiffPalette(const Palette& palette);
// "JASC-PAL", "0100", the count, then one "red green blue" line a colour, with CR LF.
std::string writeJascPalette(const Palette& palette);

// The colours of a picture of at most 256 colours: in the order of the colour table that its file
// held (entry i the i-th), else in the order they first appear; none for a picture of more colours.
// A 16-bit picture's colours are told apart, and given, at 16 bits.
std::optional<Palette> paletteOf(const QImage& picture);
// The picture with each colour of `from` painted as the colour at the same place in `to`; a
// 16-bit picture stays 16-bit, and the pixels of the colours left alone keep their samples.
QImage recoloured(const QImage& picture, const Palette& from, const Palette& to);

} // namespace zel::viewer
