#include "magick/PixelMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

namespace zel::magick {

// Blocks taken where freed memory full of other bytes is there to be taken again start at zero:
// a small one from the heap, a large one mapped. Each keeps its alignment and can be written whole.
TEST(PixelMemory, BlocksStartAtZeroWhereFreedMemoryHeldOtherBytes)
{
    for (const size_t size : {size_t(40'000), size_t(24) << 20}) {
        SCOPED_TRACE(size);
        // Freed twice, so that the heap keeps a block of this size rather than the system.
        for (int round = 0; round < 2; ++round) {
            void* used = std::malloc(size + 4096);
            ASSERT_NE(used, nullptr);
            std::memset(used, 0x5a, size + 4096);
            std::free(used);
        }
        auto* block = static_cast<uint8_t*>(acquireClearedBlock(size, 64));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0U);
        const std::span<uint8_t> bytes(block, size);
        EXPECT_EQ(std::ranges::count(bytes, 0), ptrdiff_t(size));
        std::ranges::fill(bytes, uint8_t(0xa5));
        releaseClearedBlock(block);
    }
}

TEST(PixelMemory, RefusesAnAlignmentThatIsNoPowerOfTwoAndASizeBeyondMemory)
{
    EXPECT_EQ(acquireClearedBlock(1000, 48), nullptr);
    EXPECT_EQ(acquireClearedBlock(SIZE_MAX - 16, 64), nullptr);
    releaseClearedBlock(nullptr);
}

} // namespace zel::magick
