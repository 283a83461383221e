// Converters that this version of the library does not hold yet: the dispatchers still route
// their extensions here, so that a file of such a format is refused by name and never handed to a
// later row of the tables.
#include "imageconv/frame/Converters.h"

namespace zel::imageconv {

const Converter BTPCtoPPM{"BTPCtoPPM"};

} // namespace zel::imageconv
