#include "imageconv/c64/C64.h"
#include "imageconv/c64/C64Writers.h"
#include "imageconv/frame/Converters.h"

namespace zel::imageconv {

namespace {

constexpr PnmForm plainForm{.comment = {}};

} // namespace

const Converter HPItoPPM{"HPItoPPM", c64::readHpi};
const Converter HIRtoPPM{"HIRtoPPM", c64::readHires};
const Converter HIRtoPPM_Inverted{"HIRtoPPM", c64::readHiresInverted};
const Converter DOODLEtoPPM{"DOODLEtoPPM", c64::readDoodle};
const Converter HEDtoPPM{"HEDtoPPM", c64::readHed};
const Converter HSItoPPM{"HSItoPPM", c64::readHsi};
const Converter MONtoPPM{"MONtoPPM", c64::readMon, nullptr, plainForm};
const Converter PMGtoPPM{"PMGtoPPM", c64::readPmg, nullptr, plainForm};
const Converter KOALAtoPPM{"KOALAtoPPM", c64::readKoala, nullptr, plainForm};
const Converter AMItoPPM{"AMItoPPM", c64::readAmica, nullptr, plainForm};
const Converter PGtoPPM{"PGtoPPM", c64::readPrintfox, nullptr, plainForm};
const Converter C64FLItoPPM{"C64FLItoPPM", c64::readFli, nullptr, plainForm};
const Converter CDUtoPPM{"CDUtoPPM", c64::readCdu, nullptr, plainForm};
const Converter DRZtoPPM{"DRZtoPPM", c64::readDrz, nullptr, plainForm};
const Converter SARtoPPM{"SARtoPPM", c64::readSar, nullptr, plainForm};
const Converter A64toPPM{"A64toPPM", c64::readA64, nullptr, plainForm};
const Converter P64toPPM{"P64toPPM", c64::readP64, nullptr, plainForm};
const Converter FFLtoPPM{"FFLtoPPM", c64::readFfl, nullptr, plainForm};
const Converter IFLtoPPM{"IFLtoPPM", c64::readIfl, nullptr, plainForm};
const Converter PPMtoKOALA{.name = "PPMtoKOALA", .write = c64::writeKoala};
const Converter PPMtoBIN{.name = "PPMtoBIN", .write = c64::writeFourColours};

} // namespace zel::imageconv
