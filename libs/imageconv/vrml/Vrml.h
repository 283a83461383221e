// VRML 2.0 pixel textures of a picture (each pixel in hexadecimal with an alpha), and YUV stills:
// 4:2:2 ".vpb" files with a 1024-byte header, and headerless 4:2:2 or 4:2:0 files of a given
// size.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zel::imageconv::vrml {

struct TextureOptions
{
    bool leadingZeros = false;
    uint32_t defaultAlpha = 0xFF;
    uint32_t transparentColour = 0;
    uint32_t transparentAlpha = 0;
};

// The options of the argument list (argv[0] skipped), matched on their first two letters.
TextureOptions optionsFrom(const std::vector<std::string>& arguments);

// A grey picture becomes a texture of two components, others of four; `header` wraps it in a
// scene of one textured box.
Result<ByteBuffer> writeTexture(const Raster& picture, const TextureOptions& options, bool header);

Result<Raster> readYuv(Bytes samples, int width, int height);
// Planes of 4:2:0 studio-range samples: Y, then U and V each a sample for every two by two
// pixels (a half pair at an odd edge).
Result<Raster> readYuvPlanes(Bytes samples, int width, int height);
Result<Raster> readVpb(Bytes file);

} // namespace zel::imageconv::vrml
