// Zecw: ECW pictures, written by the outside compressor program "ecw_compress_free" and read
// through the outside ECW library "libNCSEcw.so". Zecw is loaded at run time (libZecw.so) and
// its entries are found by name; each fails with the optional-module notice when what it runs
// is missing.
//
// The ECW library is reached through these C entries:
//   int NCSecwInit(void); void NCSecwShutdown(void);
//   int NCScbmOpenFileView(const char* path, void** view);
//   int NCScbmGetViewFileInfo(void* view, uint32_t* width, uint32_t* height, uint32_t* bands);
//   int NCScbmSetFileView(void* view, uint32_t bandCount, const uint32_t* bands, uint32_t left,
//       uint32_t top, uint32_t right, uint32_t bottom, uint32_t width, uint32_t height);
//   int NCScbmReadViewLineRGB(void* view, uint8_t* line);
//   int NCScbmCloseFileView(void* view);
// each answering 0 for success.
#pragma once

#include "base/Raster.h"
#include "base/Result.h"

#include <filesystem>

namespace zel::ecw {

enum class EcwQuality
{
    Fast = 0,
    Best = 1,
    Internet = 2,
};

enum class EcwKind
{
    Colour = 0,
    Grey = 1,
    MultiBand = 2,
};

} // namespace zel::ecw

extern "C" {
// Compresses a BMP into an ECW file; fails when the compressor is missing, fails or writes nothing.
zel::Status xxxtoECW(const std::filesystem::path& source, const std::filesystem::path& target,
    int ratio, zel::ecw::EcwQuality quality, zel::ecw::EcwKind kind);
// An ECW file as 24-bit RGB, at the file's full size; grey files give three equal samples.
zel::Result<zel::Raster> ECWtoRGB(const std::filesystem::path& path);
// A BMP compressed and read back (ratio 20, fast, colour), through a private temporary file.
zel::Result<zel::Raster> xxx2ecw(const std::filesystem::path& source);
}

namespace zel::ecw {
using ToEcwEntry = decltype(xxxtoECW);
using ToRgbEntry = decltype(ECWtoRGB);
} // namespace zel::ecw
