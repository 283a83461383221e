/*
 * Passes storage between calls through one thread-local slot, so no lock is needed and the larger
 * allocation is kept.
 */
#include "base/SpareBuffer.h"

#include <utility>

namespace zel {

namespace {

thread_local ByteBuffer spare;

} // namespace

ByteBuffer takeSpareBuffer()
{
    ByteBuffer buffer = std::exchange(spare, ByteBuffer());
    buffer.clear();
    return buffer;
}

void giveBackBuffer(ByteBuffer buffer)
{
    if (buffer.capacity() > spare.capacity())
        spare = std::move(buffer);
}

} // namespace zel
