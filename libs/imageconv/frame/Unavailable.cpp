// Converters that this version of the library does not hold yet: the dispatchers still route
// their extensions here, so that a file of such a format is refused by name and never handed to a
// later row of the tables.
#include "imageconv/frame/Converters.h"

namespace zel::imageconv {

const Converter JPNtoPPM{"JPNtoPPM"};
const Converter BTPCtoPPM{"BTPCtoPPM"};
const Converter C64FLItoPPM{"C64FLItoPPM"};
const Converter FFLtoPPM{"FFLtoPPM"};
const Converter LMBtoPPM{"LMBtoPPM"};
const Converter Q4toPPM{"Q4toPPM"};
const Converter CMTtoPPM{"CMTtoPPM"};
const Converter IFLtoPPM{"IFLtoPPM"};
const Converter K25toPPM{"K25toPPM"};
const Converter PNMtoMAG{"PNMtoMAG"};
const Converter MAGtoPPM{"MAGtoPPM"};
const Converter SARtoPPM{"SARtoPPM"};
const Converter A64toPPM{"A64toPPM"};
const Converter P64toPPM{"P64toPPM"};
const Converter DRZtoPPM{"DRZtoPPM"};
const Converter CDUtoPPM{"CDUtoPPM"};

} // namespace zel::imageconv
