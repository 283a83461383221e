#include "imageconv/frame/Converters.h"
#include "imageconv/limbo/Limbo.h"

namespace zel::imageconv {

const Converter LMBtoPPM{
    .name = "LMBtoPPM", .read = limbo::read, .form = {.comment = "Creator: Zelmorand"}};

} // namespace zel::imageconv
