#include "base/SpareBuffer.h"

#include <gtest/gtest.h>

#include <thread>

namespace zel {

// The room of a buffer given back serves the next one taken on the same thread, empty; another
// thread keeps its own.
TEST(SpareBuffer, LendsTheRoomOfTheLastBufferOnItsOwnThread)
{
    ByteBuffer large(1 << 20, std::byte{7});
    const std::byte* memory = large.data();
    giveBackBuffer(std::move(large));
    giveBackBuffer(ByteBuffer(16)); // smaller: the larger room stays
    size_t elsewhere = 1;
    std::thread([&] { elsewhere = takeSpareBuffer().capacity(); }).join();
    EXPECT_EQ(elsewhere, 0U);
    const ByteBuffer taken = takeSpareBuffer();
    EXPECT_TRUE(taken.empty());
    EXPECT_GE(taken.capacity(), size_t(1) << 20);
    EXPECT_EQ(taken.data(), memory);
    EXPECT_EQ(takeSpareBuffer().capacity(), 0U); // lent once
}

} // namespace zel
