#include "imageconv/btpc/Btpc.h"
#include "imageconv/frame/Converters.h"

namespace zel::imageconv {

const Converter BTPCtoPPM{.name = "BTPCtoPPM", .read = btpc::read, .readExact = btpc::readToPnm};

} // namespace zel::imageconv
