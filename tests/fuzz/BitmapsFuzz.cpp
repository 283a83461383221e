// Bitmaps of our own readers that take a whole file: sprite files, and the BMP reader that the
// icon maker uses. Both get every input.
#include "imaging/icons/Dib.h"
#include "imaging/sprite/Sprite.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Bytes file(reinterpret_cast<const std::byte*>(data), size);
    (void)sprite::readSpriteFile(file);
    (void)icons::readBmp(file);
    return 0;
}
