// MPEG audio: a whole stream of layer I, II or III frames decoded in memory.
#include "audio/mpeg/Zaudio.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)mpeg::decodeMpegAudio({reinterpret_cast<const std::byte*>(data), size});
    return 0;
}
