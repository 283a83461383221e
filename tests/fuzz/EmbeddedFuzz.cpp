// Embedded pictures: the scan over any bytes, and what it promises of its finds: each inside the
// file, in order, none overlapping the next.
#include "readers/EmbeddedPictures.h"

#include <cstdlib>

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Bytes file(reinterpret_cast<const std::byte*>(data), size);
    size_t end = 0;
    for (const readers::EmbeddedPicture& found : readers::findEmbeddedPictures(file)) {
        if (found.offset < end || found.size == 0 || found.offset + found.size > size)
            std::abort();
        end = found.offset + found.size;
    }
    return 0;
}
