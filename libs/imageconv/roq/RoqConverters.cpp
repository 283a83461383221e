#include "imageconv/frame/Converters.h"
#include "imageconv/roq/Roq.h"

namespace zel::imageconv {

const Converter ROQtoPPM{
    .name = "ROQtoPPM", .read = roq::firstFrame, .convertFile = roq::writeFrames};

} // namespace zel::imageconv
