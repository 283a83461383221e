// Picture formats of Japanese personal computers that share one converter: BETA (raw 15-bit
// colours), MAKI (16 colours under two flag layers), ML1 (chain-coded runs), PI (pairs copied or
// coded against the colour on their left) and PIC (15-bit chain-coded runs). Every reader gives
// an RGB picture whose samples are 5-bit levels times 8. Q4 ("MAJYO") pictures are LZW- and
// run-length-coded 16-colour screens with their own converter.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <filesystem>

namespace zel::imageconv::japanese {

Result<Raster> readBeta(Bytes file);
Result<Raster> readMaki(Bytes file);
Result<Raster> readMl1(Bytes file);
Result<Raster> readPi(Bytes file);
Result<Raster> readPic(Bytes file);

// The reader that the file's extension names (".bet", ".mag", ".mki", ".ml1", ".pi", ".pic").
Result<Raster> readByExtension(const std::filesystem::path& path);

Result<Raster> readQ4(Bytes file);

} // namespace zel::imageconv::japanese
