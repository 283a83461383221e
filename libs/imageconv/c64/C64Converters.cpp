/*
 * Ties the picture readers and writers to converter names and file extensions. Each constant pairs
 * a name with a function that turns file bytes into a raster, or a raster into file bytes, and the
 * rows at the end refer to these constants by address. A row gives the extension, its reader and
 * its writer, with nullptr where there is no writer; .koa and .bin are the two rows that have one.
 * Several extensions may share one constant, so changing a reader here changes all of its
 * extensions.
 */
#include "imageconv/Formats.h"
#include "imageconv/c64/C64.h"
#include "imageconv/c64/C64Writers.h"
#include "imageconv/frame/Converters.h"

namespace zel::imageconv {

namespace {

// Passed to the converters from MONtoPPM to IFLtoPPM, except HSItoPPM; HSItoPPM and the first five
// leave the form at its default.
constexpr PnmForm plainForm{.comment = {}};

} // namespace

const Converter HPItoPPM{"HPItoPPM", c64::readHpi};
const Converter HIRtoPPM{"HIRtoPPM", c64::readHires};
// Carries the same name string as HIRtoPPM, so the name alone does not tell the two apart; the
// rows for .flx and .ish select this one by address.
const Converter HIRtoPPM_Inverted{"HIRtoPPM", c64::readHiresInverted};
const Converter DOODLEtoPPM{"DOODLEtoPPM", c64::readDoodle};
const Converter HEDtoPPM{"HEDtoPPM", c64::readHed};
const Converter HSItoPPM{"HSItoPPM", c64::readHsi};
const Converter MONtoPPM{"MONtoPPM", c64::readMon, nullptr, plainForm};
const Converter PMGtoPPM{"PMGtoPPM", c64::readPmg, nullptr, plainForm};
const Converter KOALAtoPPM{"KOALAtoPPM", c64::readKoala, nullptr, plainForm};
const Converter AMItoPPM{"AMItoPPM", c64::readAmica, nullptr, plainForm};
const Converter PGtoPPM{"PGtoPPM", c64::readPrintfox, nullptr, plainForm};
// Its extensions do not fix the layout: readFli decides from the first bytes, so an .fli file that
// starts with 00 60 is drawn as a Koala-type picture.
const Converter C64FLItoPPM{"C64FLItoPPM", c64::readFli, nullptr, plainForm};
const Converter CDUtoPPM{"CDUtoPPM", c64::readCdu, nullptr, plainForm};
const Converter DRZtoPPM{"DRZtoPPM", c64::readDrz, nullptr, plainForm};
const Converter SARtoPPM{"SARtoPPM", c64::readSar, nullptr, plainForm};
const Converter A64toPPM{"A64toPPM", c64::readA64, nullptr, plainForm};
const Converter P64toPPM{"P64toPPM", c64::readP64, nullptr, plainForm};
const Converter FFLtoPPM{"FFLtoPPM", c64::readFfl, nullptr, plainForm};
const Converter IFLtoPPM{"IFLtoPPM", c64::readIfl, nullptr, plainForm};
// The two writers name their members explicitly because they have no reader to put in the second
// place.
const Converter PPMtoKOALA{.name = "PPMtoKOALA", .write = c64::writeKoala};
const Converter PPMtoBIN{.name = "PPMtoBIN", .write = c64::writeFourColours};

// The extensions that these converters read and write.
// clang-format off
const FormatRows rows{
    {".dd", &DOODLEtoPPM, nullptr},
    {".doo", &DOODLEtoPPM, nullptr},
    {".a64", &A64toPPM, nullptr},
    {".aas", &C64FLItoPPM, nullptr},
    {".af1", &C64FLItoPPM, nullptr},
    {".afl", &C64FLItoPPM, nullptr},
    {".ami", &AMItoPPM, nullptr},
    {".bfl", &C64FLItoPPM, nullptr},
    {".bin", &PGtoPPM, &PPMtoBIN},
    {".bml", &C64FLItoPPM, nullptr},
    {".bp", &HIRtoPPM, nullptr},
    {".bs", &PGtoPPM, nullptr},
    {".cdu", &CDUtoPPM, nullptr},
    {".cen", &KOALAtoPPM, nullptr},
    {".cwg", &KOALAtoPPM, nullptr},
    {".drz", &DRZtoPPM, nullptr},
    {".fcp", &KOALAtoPPM, nullptr},
    {".ffl", &FFLtoPPM, nullptr},
    {".fgs", &MONtoPPM, nullptr},
    {".fli", &C64FLItoPPM, nullptr},
    {".flp", &C64FLItoPPM, nullptr},
    {".flx", &HIRtoPPM_Inverted, nullptr},
    {".fp2", &IFLtoPPM, nullptr},
    {".fpt", &KOALAtoPPM, nullptr},
    {".gb", &PGtoPPM, nullptr},
    {".gcd", &MONtoPPM, nullptr},
    {".gig", &KOALAtoPPM, nullptr},
    {".gih", &MONtoPPM, nullptr},
    {".gun", &IFLtoPPM, nullptr},
    {".hed", &HEDtoPPM, nullptr},
    {".hbm", &HIRtoPPM, nullptr},
    {".him", &IFLtoPPM, nullptr},
    {".hir", &HIRtoPPM, nullptr},
    {".hpi", &HPItoPPM, nullptr},
    {".ifl", &IFLtoPPM, nullptr},
    {".iph", &C64FLItoPPM, nullptr},
    {".ipt", &C64FLItoPPM, nullptr},
    {".ish", &HIRtoPPM_Inverted, nullptr},
    {".kla", &KOALAtoPPM, nullptr},
    {".kmi", &C64FLItoPPM, nullptr},
    {".koa", &KOALAtoPPM, &PPMtoKOALA},
    {".mon", &MONtoPPM, nullptr},
    {".mpi", &HPItoPPM, nullptr},
    {".ocp", &C64FLItoPPM, nullptr},
    {".p64", &P64toPPM, nullptr},
    {".pg", &PGtoPPM, nullptr},
    {".pmg", &PMGtoPPM, nullptr},
    {".psm", &KOALAtoPPM, nullptr},
    {".rpm", &KOALAtoPPM, nullptr},
    {".sar", &SARtoPPM, nullptr},
    {".vid", &DRZtoPPM, nullptr},
    {".hsi", &HSItoPPM, nullptr},
    {".af2", &C64FLItoPPM, nullptr},
    {".bfli", &C64FLItoPPM, nullptr}, // the longer name
    {".ifli", &IFLtoPPM, nullptr}, // the longer name
};
// clang-format on

} // namespace zel::imageconv
