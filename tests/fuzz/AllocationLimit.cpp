// The fuzz entries' memory: an allocation above 256 MiB fails with std::bad_alloc, as it would on
// a machine without that memory. A picture whose header claims millions of pixels then ends in
// its reader's error (which Raster::create gives for this case) instead of ending the run, and an
// allocation sized by a file without that care shows up as an uncaught exception.
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t allocationLimit = std::size_t{256} << 20;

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
