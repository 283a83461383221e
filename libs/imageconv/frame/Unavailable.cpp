// Converters that this version of the library does not hold yet: the dispatchers still route
// their extensions here, so that a file of such a format is refused by name and never handed to a
// later row of the tables.
#include "imageconv/frame/Converters.h"

namespace zel::imageconv {

const Converter GBRtoTGA{"GBRtoTGA"};
const Converter SOFTIMAGEtoPPM{"SOFTIMAGEtoPPM"};
const Converter PICTORtoPPM{"PICTORtoPPM"};
const Converter JPNtoPPM{"JPNtoPPM"};
const Converter LSStoPPM{"LSStoPPM"};
const Converter ROQtoPPM{"ROQtoPPM"};
const Converter LJPGtoPPM{"LJPGtoPPM"};
const Converter PFMtoPPM{"PFMtoPPM"};
const Converter BTPCtoPPM{"BTPCtoPPM"};
const Converter GRASPtoPPM{"GRASPtoPPM"};
const Converter KOALAtoPPM{"KOALAtoPPM"};
const Converter C64FLItoPPM{"C64FLItoPPM"};
const Converter EDRtoPPM{"EDRtoPPM"};
const Converter FFLtoPPM{"FFLtoPPM"};
const Converter PIXtoPPM{"PIXtoPPM"};
const Converter NITFtoPPM{"NITFtoPPM"};
const Converter CELtoPPM{"CELtoPPM"};
const Converter LMBtoPPM{"LMBtoPPM"};
const Converter PGMtoHF{"PGMtoHF"};
const Converter PPMtoKOALA{"PPMtoKOALA"};
const Converter PBMtoMIF{"PBMtoMIF"};
const Converter PBMtoMRF{"PBMtoMRF"};
const Converter PNMtoPSION{"PNMtoPSION"};
const Converter PPMtoPIX{"PPMtoPIX"};
const Converter PPMtoSFI{"PPMtoSFI"};
const Converter PPMtoTAP{"PPMtoTAP"};
const Converter PPMtoLFF{"PPMtoLFF"};
const Converter MAVICAtoBMP{"MAVICAtoBMP"};
const Converter DEGAStoPPM{"DEGAStoPPM"};
const Converter DEGAStoPPM_ArtDirector{"DEGAStoPPM"};
const Converter HFtoPGM{"HFtoPGM"};
const Converter PSIONtoPBM{"PSIONtoPBM"};
const Converter HIRtoPPM{"HIRtoPPM"};
const Converter HSItoPPM{"HSItoPPM"};
const Converter DOODLEtoPPM{"DOODLEtoPPM"};
const Converter AMItoPPM{"AMItoPPM"};
const Converter PMGtoPPM{"PMGtoPPM"};
const Converter LFFtoPPM{"LFFtoPPM"};
const Converter Q4toPPM{"Q4toPPM"};
const Converter CMTtoPPM{"CMTtoPPM"};
const Converter PGtoPPM{"PGtoPPM"};
const Converter HPItoPPM{"HPItoPPM"};
const Converter HEDtoPPM{"HEDtoPPM"};
const Converter IFLtoPPM{"IFLtoPPM"};
const Converter K25toPPM{"K25toPPM"};
const Converter ZXtoPPM{"ZXtoPPM"};
const Converter BIORADtoPGM{"BIORADtoPGM"};
const Converter GROBtoPBM{"GROBtoPBM"};
const Converter VICtoPPM{"VICtoPPM"};
const Converter PNMtoMAG{"PNMtoMAG"};
const Converter PPMtoPRF{"PPMtoPRF"};
const Converter VPBtoPPM{"VPBtoPPM"};
const Converter MAGtoPPM{"MAGtoPPM"};
const Converter PRFtoPPM{"PRFtoPPM"};
const Converter SARtoPPM{"SARtoPPM"};
const Converter A64toPPM{"A64toPPM"};
const Converter P64toPPM{"P64toPPM"};
const Converter DRZtoPPM{"DRZtoPPM"};
const Converter CDUtoPPM{"CDUtoPPM"};
const Converter MONtoPPM{"MONtoPPM"};
const Converter PACtoPBM{"PACtoPBM"};
const Converter NOLtoPBM{"NOLtoPBM"};
const Converter NGGtoPBM{"NGGtoPBM"};
const Converter PBITMtoPBM{"PBITMtoPBM"};
const Converter PBMtoPBITMM{"PBMtoPBITMM"};
const Converter ZXStoPPM{"ZXStoPPM"};
const Converter PPMtoBIN{"PPMtoBIN"};
const Converter GD2toPNG{"GD2toPNG"};

} // namespace zel::imageconv
