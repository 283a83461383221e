// Palette pictures: KiSS cels (4 or 8 bits an index, their colours in a ".kcf" file beside them)
// and LSS16 pictures (16 colours, nybble runs).
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <filesystem>

namespace zel::imageconv::kiss {

// A cel drawn with the colours of `palette` (a ".kcf" file), or with the built-in colours when
// `palette` is empty, at its offset on a canvas of palette colour 0.
Result<Raster> readCel(Bytes cel, Bytes palette);
Result<Raster> readCelWithoutPalette(Bytes cel);
// A cel file and the ".kcf" file of the same name in its folder, when there is one.
Result<Raster> readCelFile(const std::filesystem::path& cel);

Result<Raster> readLss16(Bytes file);

} // namespace zel::imageconv::kiss
