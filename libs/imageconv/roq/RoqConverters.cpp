#include "imageconv/Formats.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/roq/Roq.h"

namespace zel::imageconv {

const Converter ROQtoPPM{
    .name = "ROQtoPPM", .read = roq::firstFrame, .convertFile = roq::writeFrames};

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
    {".roq", &ROQtoPPM, nullptr, nullptr, roq::frameCount, readFrame},
};
// clang-format on

} // namespace zel::imageconv
