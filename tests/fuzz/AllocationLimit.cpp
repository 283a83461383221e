// The fuzz entries' memory: an allocation above 256 MiB fails with std::bad_alloc, as it would on
// a machine without that memory, and a picture above it ends the run. A picture whose header claims
// millions of pixels must end in its reader's error before Raster::create is asked for it (the
// claim checked against the file's bytes); a reader that asks first, or an allocation sized by a
// file without that care, shows up as a failed input.
#include "base/Raster.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t allocationLimit = std::size_t{256} << 20;

[[noreturn]] void pictureBeyondTheLimit(int64_t width, int64_t height, int64_t bytes)
{
    std::fprintf(stderr,
        "a picture of %" PRId64 " x %" PRId64 " (%" PRId64 " bytes) was asked for before its "
        "reader checked that the file holds it\n",
        width, height, bytes);
    std::abort();
}

const bool picturesObeyTheLimit = [] {
    zel::Raster::limitForTests(int64_t(allocationLimit), pictureBeyondTheLimit);
    return true;
}();

void* allocate(std::size_t size)
{
    if (size > allocationLimit)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return size > allocationLimit ? nullptr : std::malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return size > allocationLimit ? nullptr : std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
