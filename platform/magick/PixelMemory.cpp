#include "magick/PixelMemory.h"

#include <magick/MagickCore.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zel::magick {

namespace {

// Blocks from this size up are mapped; smaller ones come from the heap and are cleared here.
constexpr size_t mappedFrom = size_t(1) << 20;

// Kept just before each block: where its memory begins, and the length mapped (0 for the heap).
struct Tag
{
    void* base;
    size_t mapped;
};

size_t pageSize()
{
    static const size_t size = size_t(std::max(sysconf(_SC_PAGESIZE), 4096L));
    return size;
}

} // namespace

void* acquireClearedBlock(size_t size, size_t alignment) noexcept
{
    alignment = std::max(alignment, alignof(Tag));
    if ((alignment & (alignment - 1)) != 0)
        return nullptr;
    // The tag fills the room before the block, which keeps the block's alignment.
    const size_t lead = std::max(alignment, sizeof(Tag));
    if (size > SIZE_MAX - lead - pageSize())
        return nullptr;
    void* base = nullptr;
    size_t mapped = 0;
    if (size >= mappedFrom && alignment <= pageSize()) {
        mapped = (lead + size + pageSize() - 1) / pageSize() * pageSize();
        base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED)
            return nullptr;
        // A photograph's pixels in pages of 2 MiB where the system has them: one fault a page
        // instead of 512, cleared alike. Without them the block is the same.
        madvise(base, mapped, MADV_HUGEPAGE);
    } else {
        if (posix_memalign(&base, alignment, lead + size) != 0)
            return nullptr;
        std::memset(base, 0, lead + size);
    }
    auto* block = static_cast<std::byte*>(base) + lead;
    const Tag tag{base, mapped};
    std::memcpy(block - sizeof(Tag), &tag, sizeof(Tag));
    return block;
}

void releaseClearedBlock(void* block) noexcept
{
    if (!block)
        return;
    Tag tag{};
    std::memcpy(&tag, static_cast<std::byte*>(block) - sizeof(Tag), sizeof(Tag));
    if (tag.mapped > 0)
        munmap(tag.base, tag.mapped);
    else
        std::free(tag.base);
}

void takeAlignedMemoryFromUs()
{
    // ImageMagick gives the size first and the alignment second.
    SetMagickAlignedMemoryMethods(
        [](const size_t size, const size_t alignment) {
            return acquireClearedBlock(size, alignment);
        },
        [](void* block) { releaseClearedBlock(block); });
}

} // namespace zel::magick
