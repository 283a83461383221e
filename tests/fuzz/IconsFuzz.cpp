// Icon families of the Mac and animated cursors, both tried on every input.
#include "readers/IconFamilies.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Bytes file{reinterpret_cast<const std::byte*>(data), size};
    (void)readers::animatedCursorFrames(file);
    (void)readers::readAppleIcon(file);
    return 0;
}
