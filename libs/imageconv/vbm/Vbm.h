// C128 VDC bitmaps (VBM): "BM", 0xCB, a version (2 or 3), the size, and rows of packed pixels,
// in version 3 inverted and optionally run-length packed with five run keys.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <string>
#include <vector>

namespace zel::imageconv::vbm {

struct Options
{
    enum class Output
    {
        Vbm,
        PlainPbm,
    };
    Output output = Output::Vbm;
    int version = 3;
    bool compressed = true;
};

// The switches of the argument list (argv[0] skipped): "2", "3" or "c", "p", "u" and "d".
Options optionsFrom(const std::vector<std::string>& arguments);

Result<Raster> read(Bytes file);
Result<ByteBuffer> write(const Raster& picture, const Options& options);

} // namespace zel::imageconv::vbm
