#include "magick/TiffBlocks.h"

#include "base/Parallel.h"
#include "base/Raster.h"

#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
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

TIFF* openMemory(Memory& memory)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepError, &memory);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreWarning, &memory);
    // "m": no memory mapping, the bytes are read through the functions above.
    TIFF* tiff = TIFFClientOpenExt("memory", "rm", &memory, readMemory, writeNothing, seekMemory,
        closeNothing, sizeOfMemory, nullptr, nullptr, options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

// The first block that does not decode, of all that the workers tried; pictures and blocks
// are numbered from 0 in the file's order.
struct Damage
{
    uint64_t picture = UINT64_MAX;
    uint64_t block = UINT64_MAX;
    std::string error;

    bool before(const Damage& other) const
    {
        return picture != other.picture ? picture < other.picture : block < other.block;
    }
};

// Decodes the share of `worker` out of `workers` of each picture's strips or tiles (one run of
// neighbouring blocks), on a libtiff handle of its own, and stops at the first that fails or at
// a picture past the earliest failure that any worker has found.
Damage decodeShare(Bytes file, size_t worker, size_t workers, std::atomic<uint64_t>& firstFailed)
{
    Memory memory{file};
    TIFF* tiff = openMemory(memory);
    if (tiff == nullptr)
        return {};
    Damage damage;
    std::vector<unsigned char> buffer;
    uint64_t picture = 0;
    do {
        if (picture > firstFailed.load())
            break;
        const bool tiled = TIFFIsTiled(tiff) != 0;
        const uint64_t blocks = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
        const tmsize_t size = tiled ? TIFFTileSize(tiff) : TIFFStripSize(tiff);
        // A block larger than any picture may be is left to ImageMagick's own limits.
        if (size <= 0 || size > Raster::maximumBytes)
            continue;
        buffer.resize(size_t(size));
        const uint64_t first = blocks * worker / workers;
        const uint64_t last = blocks * (worker + 1) / workers;
        memory.error.clear();
        for (uint64_t block = first; block < last; ++block) {
            const auto index = uint32_t(block);
            const tmsize_t done = tiled ? TIFFReadEncodedTile(tiff, index, buffer.data(), size)
                                        : TIFFReadEncodedStrip(tiff, index, buffer.data(), size);
            if (done < 0) {
                damage = {picture, block, memory.error};
                break;
            }
        }
        if (damage.picture != UINT64_MAX) {
            for (uint64_t seen = firstFailed.load();
                 picture < seen && !firstFailed.compare_exchange_weak(seen, picture);) { }
            break;
        }
    } while (++picture, TIFFReadDirectory(tiff));
    TIFFClose(tiff);
    return damage;
}

// One worker for each quarter of a megabyte of coded data, up to the machine's cores: a small file
// is checked at once on the calling thread.
size_t workersFor(Bytes file)
{
    constexpr size_t share = size_t(256) << 10;
    return std::clamp<size_t>(file.size() / share, 1, coresOfTheMachine());
}

} // namespace

std::string undecodableTiffBlocks(Bytes file)
{
    if (!isTiff(file))
        return {};
    const size_t workers = workersFor(file);
    std::vector<Damage> found(workers);
    std::atomic<uint64_t> firstFailed{UINT64_MAX};
    forEachIndex(workers,
        [&](size_t worker) { found[worker] = decodeShare(file, worker, workers, firstFailed); });
    const Damage* first = &found.front();
    for (const Damage& damage : found)
        if (damage.before(*first))
            first = &damage;
    if (first->picture == UINT64_MAX)
        return {};
    return "picture " + std::to_string(first->picture + 1) + " cannot be decoded"
        + (first->error.empty() ? std::string() : ": " + first->error);
}

} // namespace zel::magick
