#include "magick/TiffBlocks.h"

#include "base/Raster.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace zel::magick {

namespace {

struct Memory
{
    Bytes file;
    toff_t at = 0;
    std::string error;
};

tmsize_t readMemory(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* memory = static_cast<Memory*>(handle);
    if (size <= 0 || memory->at >= memory->file.size())
        return 0;
    const auto count = std::min<toff_t>(toff_t(size), memory->file.size() - memory->at);
    std::memcpy(buffer, memory->file.data() + memory->at, count);
    memory->at += count;
    return tmsize_t(count);
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t seekMemory(thandle_t handle, toff_t offset, int whence)
{
    auto* memory = static_cast<Memory*>(handle);
    const toff_t base = whence == SEEK_CUR ? memory->at
        : whence == SEEK_END               ? toff_t(memory->file.size())
                                           : 0;
    memory->at = base + offset;
    return memory->at;
}

int closeNothing(thandle_t)
{
    return 0;
}

toff_t sizeOfMemory(thandle_t handle)
{
    return static_cast<Memory*>(handle)->file.size();
}

int keepError(TIFF*, void* handle, const char*, const char* format, va_list arguments)
{
    auto* memory = static_cast<Memory*>(handle);
    if (memory->error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        memory->error = text;
    }
    return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

bool isTiff(Bytes file)
{
    if (file.size() < 8)
        return false;
    const auto byte = [&](size_t at) { return std::to_integer<unsigned char>(file[at]); };
    const bool little = byte(0) == 'I' && byte(1) == 'I' && (byte(2) == 42 || byte(2) == 43);
    const bool big = byte(0) == 'M' && byte(1) == 'M' && (byte(3) == 42 || byte(3) == 43);
    return little || big;
}

// Decodes each strip or tile of the current picture into one buffer; false at the first that
// fails.
bool decodesEveryBlock(TIFF* tiff, std::vector<unsigned char>& buffer)
{
    const bool tiled = TIFFIsTiled(tiff) != 0;
    const uint32_t blocks = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    const tmsize_t size = tiled ? TIFFTileSize(tiff) : TIFFStripSize(tiff);
    // A block larger than any picture may be is left to ImageMagick's own limits.
    if (size <= 0 || size > Raster::maximumBytes)
        return true;
    buffer.resize(size_t(size));
    for (uint32_t block = 0; block < blocks; ++block) {
        const tmsize_t done = tiled ? TIFFReadEncodedTile(tiff, block, buffer.data(), size)
                                    : TIFFReadEncodedStrip(tiff, block, buffer.data(), size);
        if (done < 0)
            return false;
    }
    return true;
}

} // namespace

std::string undecodableTiffBlocks(Bytes file)
{
    if (!isTiff(file))
        return {};
    Memory memory{file};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepError, &memory);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreWarning, &memory);
    // "m": no memory mapping, the bytes are read through the functions above.
    TIFF* tiff = TIFFClientOpenExt("memory", "rm", &memory, readMemory, writeNothing, seekMemory,
        closeNothing, sizeOfMemory, nullptr, nullptr, options);
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr)
        return {};
    std::string damage;
    std::vector<unsigned char> buffer;
    int picture = 0;
    do {
        memory.error.clear();
        if (!decodesEveryBlock(tiff, buffer)) {
            damage = "picture " + std::to_string(picture + 1) + " cannot be decoded"
                + (memory.error.empty() ? std::string() : ": " + memory.error);
            break;
        }
        ++picture;
    } while (TIFFReadDirectory(tiff));
    TIFFClose(tiff);
    return damage;
}

} // namespace zel::magick
