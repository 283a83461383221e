// The converters that the dispatchers' tables name, by those names. A converter that is not built
// into this version has neither reader nor writer; the dispatchers report it by name. A converter
// that only the table of formats names needs no line here: its file gives its rows (Formats.h).
#pragma once

#include "imageconv/frame/Frame.h"

namespace zel::imageconv {

// Our own readers and writers.
extern const Converter GBRtoTGA;
// The five fax converters share the name "FAXtoPBM", so a message built from the name does not
// tell which of them ran; only the table row does.
extern const Converter FAXtoPBM_Msb; // the fax containers
// Differs from FAXtoPBM_Msb in the bit order alone. Both scan the file from its first byte for an
// end-of-line code, so a wrong choice in the table still compiles and shows only in the decoded
// picture.
extern const Converter FAXtoPBM_Lsb;
// Refuses files of 2048 bytes or fewer, because the fax data starts behind a header of that size.
extern const Converter FAXtoPBM_Bfx;
// The one fax reader that gives decode a width; the other four take the widest decoded row as the
// picture's width.
extern const Converter FAXtoPBM_Wfx;
// Works as FAXtoPBM_Bfx does, with a header of 192 bytes.
extern const Converter FAXtoPBM_After192;
// A declaration gives a table the address of a converter but not its abilities; which functions
// are set shows only in the definition.
extern const Converter SOFTIMAGEtoPPM;
extern const Converter PICTORtoPPM;
extern const Converter JPNtoPPM;
extern const Converter LSStoPPM;
extern const Converter ROQtoPPM;
extern const Converter LJPGtoPPM;
extern const Converter PFMtoPPM;
// Defined with a name and no functions, so available() is false and readPicture fails with that
// name. A real definition has to replace the one in Unavailable.cpp, as two would clash at link
// time.
extern const Converter BTPCtoPPM;
extern const Converter GRASPtoPPM;
extern const Converter KOALAtoPPM;
extern const Converter C64FLItoPPM;
extern const Converter EDRtoPPM;
extern const Converter FFLtoPPM;
extern const Converter PIXtoPPM;
extern const Converter NITFtoPPM;
extern const Converter CELtoPPM;
extern const Converter LMBtoPPM;
// Has a writer only: writeFromFile parses the source as PNM and passes the picture to writeSff,
// while readPicture refuses this converter as not available.
extern const Converter PBMtoSFF;
// Readers and writers have the same type, so the compiler does not notice one put in the other's
// place in a table. The mistake surfaces at run time, when the function that is asked for turns
// out to be null.
extern const Converter PGMtoHF;
extern const Converter PPMtoKOALA;
extern const Converter PBMtoMIF;
extern const Converter PBMtoMRF;
extern const Converter PNMtoPSION;
extern const Converter PPMtoPIX;
extern const Converter PPMtoSFI;
extern const Converter PPMtoTAP;
extern const Converter PPMtoLFF;
extern const Converter MAVICAtoBMP;
extern const Converter DEGAStoPPM;
extern const Converter DEGAStoPPM_ArtDirector;
extern const Converter HFtoPGM;
extern const Converter PSIONtoPBM;
extern const Converter HIRtoPPM;
extern const Converter HIRtoPPM_Inverted; // .ish and .flx: set bits black
extern const Converter HSItoPPM;
extern const Converter DOODLEtoPPM;
extern const Converter AMItoPPM;
extern const Converter PMGtoPPM;
extern const Converter LFFtoPPM;
extern const Converter Q4toPPM;
extern const Converter CMTtoPPM;
extern const Converter PGtoPPM;
extern const Converter HPItoPPM;
extern const Converter HEDtoPPM;
extern const Converter IFLtoPPM;
extern const Converter K25toPPM;
extern const Converter TI89toPBM;
extern const Converter PBMtoTI89;
extern const Converter PGMtoPOT;
extern const Converter PSEGtoPBM;
extern const Converter PBMtoPSEG;
extern const Converter ZXtoPPM;
extern const Converter BIORADtoPGM;
extern const Converter GROBtoPBM;
extern const Converter VICtoPPM;
extern const Converter SIXELtoPPM;
extern const Converter PNMtoMAG;
extern const Converter PPMtoPRF;
extern const Converter PPMtoJLS;
extern const Converter VPBtoPPM;
extern const Converter MAGtoPPM;
extern const Converter PRFtoPPM;
extern const Converter JLStoPPM;
extern const Converter SARtoPPM;
extern const Converter A64toPPM;
extern const Converter P64toPPM;
extern const Converter DRZtoPPM;
extern const Converter CDUtoPPM;
extern const Converter MONtoPPM;
extern const Converter PACtoPBM;
extern const Converter NOLtoPBM;
extern const Converter NGGtoPBM;
extern const Converter PBITMtoPBM;
extern const Converter PBMtoPBITMM;
extern const Converter ZXStoPPM;
extern const Converter PPMtoBIN;
extern const Converter PDBtoPBM;
extern const Converter VBMtoPBM; // C128 bitmaps, as convertVBM reads and writes them
extern const Converter PBMtoVBM;
extern const Converter PPMtoWRL; // VRML textures, as convertWRL writes them
extern const Converter PBMtoPDB; // the database writer of convertPALM
// A const object at namespace scope has internal linkage unless an extern declaration comes first.
// A file that defines one of these converters therefore has to include this header, as
// FaxConverters.cpp does, or the tables that name it will not link.
extern const Converter GD2toPNG;

// netpbm's conversions, run as child processes.
namespace netpbm {
// These are plain Converter objects as well, so tables point to them in the same way. Their
// definitions must lie in the nested namespace, or the linker will not match them to these
// declarations.
extern const Converter ddbugtopbm;
extern const Converter lispmtopgm;
extern const Converter escp2topbm;
extern const Converter mgrtopbm;
extern const Converter macptopbm;
extern const Converter pfmtopam;
extern const Converter fitstopnm;
extern const Converter yuvtoppm;
extern const Converter xwdtopnm;
extern const Converter zeisstopnm;
extern const Converter infotopam;
extern const Converter pbmtocmuwm;
extern const Converter pbmtoepson;
extern const Converter pgmtofs;
extern const Converter pbmtomgr;
extern const Converter ppmtoneo;
extern const Converter ppmtopi1;
extern const Converter pbmtopi3;
extern const Converter ppmtosixel;
extern const Converter ppmtospu;
extern const Converter ppmtoyuv;
extern const Converter pnmtoxwd;
extern const Converter pbmtomacp;
extern const Converter pktopbm;
extern const Converter ybmtopbm;
extern const Converter atktopbm;
extern const Converter pbmtoatk;
extern const Converter spctoppm;
extern const Converter sputoppm;
extern const Converter pi3topbm;
extern const Converter brushtopbm;
extern const Converter mrftopbm;
extern const Converter qrttoppm;
extern const Converter sldtoppm;
extern const Converter cmuwmtopbm;
extern const Converter ximtoppm;
extern const Converter fstopgm;
extern const Converter ilbmtoppm;
extern const Converter imgtoppm;
extern const Converter gemtopnm;
extern const Converter gouldtoppm;
extern const Converter leaftoppm;
extern const Converter icontopbm;
extern const Converter sirtopnm;
extern const Converter mdatopbm;
extern const Converter hipstopgm;
extern const Converter ppmtoleaf;
extern const Converter pnmtosir;
extern const Converter pbmtomda;
extern const Converter pbmtonokia;
extern const Converter pbmtonokia_ngg;
} // namespace netpbm

} // namespace zel::imageconv
