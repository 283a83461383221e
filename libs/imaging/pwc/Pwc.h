// Zpwc: PWC pictures, decoded by the outside program "pwcdecode" into a BMP file in a private
// temporary folder. Zpwc is loaded at run time (libZpwc.so) and `pwc2bmp` is found by name; it
// fails with the optional-module notice when the decoder is missing.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"

#include <filesystem>

namespace zel::pwc {

// The whole BMP file that the decoder wrote, and the size from its info header.
struct PwcBitmap
{
    ByteBuffer bmp;
    int width = 0;
    int height = 0;
};

} // namespace zel::pwc

extern "C" zel::Result<zel::pwc::PwcBitmap> pwc2bmp(const std::filesystem::path& source);

namespace zel::pwc {
using ToBmpEntry = decltype(pwc2bmp);
} // namespace zel::pwc
