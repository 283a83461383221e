// Zfif: FIF (fractal) pictures, decoded by the outside library "libdeco32.so". Zfif is loaded at
// run time (libZfif.so) and `read_fif` is found by name; it fails with the optional-module notice
// when the decoder library is missing. The picture is returned to the caller.
//
// The decoder library is reached through these C entries, each answering 0 for success:
//   void* fifCreateDecoder(void); void fifReleaseDecoder(void* decoder);
//   int fifIsPicture(const unsigned char* data, size_t size, int* isPicture);
//   int fifSetData(void* decoder, const unsigned char* data, size_t size);
//   int fifPictureSize(void* decoder, int* width, int* height);
//   int fifSetOutputSize(void* decoder, int width, int height);
//   int fifOutputSize(void* decoder, int* width, int* height);
//   int fifDecodeRgb(void* decoder, unsigned char* rgb, int width, int height, int rowBytes);
#pragma once

#include "base/Raster.h"
#include "base/Result.h"

#include <filesystem>

// The picture at its own size for `wantedSize` -1, else at most wantedSize x wantedSize (less
// where the decoder offers less).
extern "C" zel::Result<zel::Raster> read_fif(const std::filesystem::path& path, int wantedSize);

namespace zel::fif {
using ReadEntry = decltype(read_fif);
} // namespace zel::fif
