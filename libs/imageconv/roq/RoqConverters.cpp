#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/roq/Roq.h"

namespace zel::imageconv {

// A byte of codes covers a macroblock of 16 x 16 pixels, leaving its four blocks as they are.
const Converter ROQtoPPM{
    .name = "ROQtoPPM", .read = roq::firstFrame, .convertFile = roq::writeFrames, .densest = 256};

namespace {

// The table counts a film's frames from 0.
Result<Raster> readFrame(Bytes file, int frame)
{
    return roq::frame(file, frame + 1);
}

} // namespace

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".roq", &ROQtoPPM, nullptr, nullptr, roq::frameCount, readFrame, roq::decodeFrames},
};
// clang-format on

} // namespace zel::imageconv
