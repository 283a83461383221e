#include "imageconv/Formats.h"

#include "base/ByteReader.h"
#include "base/Text.h"
#include "imageconv/dispatch/Dispatch.h"
#include "imageconv/frame/Converters.h"
#include "imageconv/japanese/Japanese.h"
#include "imageconv/jpegls/JpegLs.h"
#include "imageconv/roq/Roq.h"

#include <vector>

namespace zel::imageconv {

namespace {

// Extensions whose reader is chosen by the file's content, as the dispatchers choose it.
Result<Raster> readArt(Bytes file)
{
    const Converter& reader = file.size() == 32512 ? DEGAStoPPM_ArtDirector : HPItoPPM;
    if (!reader.read)
        return fail(std::string(reader.name) + " is not available in this version");
    return reader.read(file);
}

Result<Raster> readPic(Bytes file)
{
    const Converter& reader
        = picReaderFor(file.first(std::min<size_t>(file.size(), 256)), PicTarget::View);
    if (!reader.read)
        return fail(std::string(reader.name) + " is not available in this version");
    return reader.read(file);
}

Result<Raster> readPalmDatabase(Bytes file)
{
    const std::string_view text = asText(file);
    const bool debugger = text.size() >= 69
        && (text.substr(64, 5) == std::string_view("DIDL\0", 5)
            || text.substr(64, 5) == std::string_view("DIDB\0", 5));
    const Converter& reader = debugger ? netpbm::ddbugtopbm : PDBtoPBM;
    if (!reader.read)
        return fail(std::string(reader.name) + " is not available in this version");
    return reader.read(file);
}

// ".img" names three pictures: Interleaf's (signature 0x89 "OPS"), GEM's (a header of version 1
// and at least eight words, one to eight planes) and Img-whatnot's.
Result<Raster> readImg(Bytes file)
{
    ByteReader in(file);
    const bool interleaf = in.expect("\x89OPS");
    in.seek(0);
    const int version = in.u16be();
    const int headerWords = in.u16be();
    const int planes = in.u16be();
    const bool gem = in.ok() && version >= 1 && version <= 3 && headerWords >= 8
        && headerWords < 100 && planes >= 1 && planes <= 8;
    const Converter& reader = interleaf ? netpbm::leaftoppm
        : gem                           ? netpbm::gemtopnm
                                        : netpbm::imgtoppm;
    if (!reader.read)
        return fail(std::string(reader.name) + " is not available in this version");
    return reader.read(file);
}

const Converter artPictures{"DEGAStoPPM", readArt};
const Converter imgPictures{"imgtoppm", readImg};
// The extension picks the reader of these formats, as the one Japanese converter picks it.
const Converter betaPictures{"JPNtoPPM", japanese::readBeta};
const Converter makiPictures{"JPNtoPPM", japanese::readMaki};
const Converter ml1Pictures{"JPNtoPPM", japanese::readMl1};
const Converter piPictures{"JPNtoPPM", japanese::readPi};
const Converter picPictures{"JPNtoPPM", readPic};
const Converter palmDatabases{"PDBtoPBM", readPalmDatabase};

struct Entry
{
    std::string_view extension;
    const Converter* reader;
    const Converter* writer;
};

std::vector<Format> availableFormats()
{
    // Artificial converters stand for the content tests, so their availability is that of the
    // converters they choose between.
    const bool artAvailable = DEGAStoPPM_ArtDirector.available() || HPItoPPM.available();
    const bool picAvailable = SOFTIMAGEtoPPM.available() || PSIONtoPBM.available()
        || PICTORtoPPM.available() || JPNtoPPM.available();
    const Entry entries[] = {
        {".411", &MAVICAtoBMP, nullptr},
        {".gbr", &GBRtoTGA, nullptr},
        {".48", &GROBtoPBM, nullptr},
        {".89i", &TI89toPBM, &PBMtoTI89},
        {".92i", &TI89toPBM, nullptr},
        {".9xi", &TI89toPBM, nullptr},
        {".pot", nullptr, &PGMtoPOT},
        {".pse", &PSEGtoPBM, &PBMtoPSEG},
        {".psg", &PSEGtoPBM, nullptr},
        {".atk", &netpbm::atktopbm, &netpbm::pbmtoatk},
        {".cmu", &netpbm::cmuwmtopbm, &netpbm::pbmtocmuwm},
        {".dd", &DOODLEtoPPM, nullptr},
        {".doo", &DOODLEtoPPM, nullptr},
        {".escp", &netpbm::escp2topbm, nullptr},
        {".grb", &GROBtoPBM, nullptr},
        {".gro", &GROBtoPBM, nullptr},
        {".ico", &netpbm::icontopbm, nullptr},
        {".icon", &netpbm::icontopbm, nullptr},
        {".mac", &netpbm::macptopbm, &netpbm::pbmtomacp},
        {".mag", &MAGtoPPM, &PNMtoMAG},
        {".mda", &netpbm::mdatopbm, &netpbm::pbmtomda},
        {".mgr", &netpbm::mgrtopbm, &netpbm::pbmtomgr},
        {".ngg", &NGGtoPBM, &netpbm::pbmtonokia_ngg},
        {".nol", &NOLtoPBM, &netpbm::pbmtonokia},
        {".pac", &PACtoPBM, nullptr},
        {".phs", &netpbm::escp2topbm, nullptr},
        {".pi3", &netpbm::pi3topbm, &netpbm::pbmtopi3},
        {".pnt", &netpbm::macptopbm, nullptr},
        {".fac", &netpbm::fstopgm, &netpbm::pgmtofs},
        {".fs", &netpbm::fstopgm, nullptr},
        {".hf", &HFtoPGM, &PGMtoHF},
        {".16", &LSStoPPM, nullptr},
        {".a64", &A64toPPM, nullptr},
        {".aas", &C64FLItoPPM, nullptr},
        {".af1", &C64FLItoPPM, nullptr},
        {".afl", &C64FLItoPPM, nullptr},
        {".ami", &AMItoPPM, nullptr},
        {".art", &artPictures, nullptr},
        {".bet", &betaPictures, nullptr},
        {".bfl", &C64FLItoPPM, nullptr},
        {".bin", &PGtoPPM, &PPMtoBIN},
        {".bml", &C64FLItoPPM, nullptr},
        {".bp", &HIRtoPPM, nullptr},
        {".bs", &PGtoPPM, nullptr},
        {".btp", &BTPCtoPPM, nullptr},
        {".cdu", &CDUtoPPM, nullptr},
        {".cel", &CELtoPPM, nullptr},
        {".cen", &KOALAtoPPM, nullptr},
        {".cmt", &CMTtoPPM, nullptr},
        {".cwg", &KOALAtoPPM, nullptr},
        {".drz", &DRZtoPPM, nullptr},
        {".fcp", &KOALAtoPPM, nullptr},
        {".ffl", &FFLtoPPM, nullptr},
        {".fgs", &MONtoPPM, nullptr},
        {".fit", &netpbm::fitstopnm, nullptr},
        {".fts", &netpbm::fitstopnm, nullptr},
        {".fits", &netpbm::fitstopnm, nullptr},
        {".fli", &C64FLItoPPM, nullptr},
        {".flp", &C64FLItoPPM, nullptr},
        {".flx", &HIRtoPPM_Inverted, nullptr},
        {".fp2", &IFLtoPPM, nullptr},
        {".fpt", &KOALAtoPPM, nullptr},
        {".gb", &PGtoPPM, nullptr},
        {".gcd", &MONtoPPM, nullptr},
        {".gig", &KOALAtoPPM, nullptr},
        {".gih", &MONtoPPM, nullptr},
        {".gl", &GRASPtoPPM, nullptr},
        {".gli", &PICTORtoPPM, nullptr},
        {".gun", &IFLtoPPM, nullptr},
        {".hed", &HEDtoPPM, nullptr},
        {".hbm", &HIRtoPPM, nullptr},
        {".him", &IFLtoPPM, nullptr},
        {".hir", &HIRtoPPM, nullptr},
        {".hpi", &HPItoPPM, nullptr},
        {".iff", &netpbm::ilbmtoppm, nullptr},
        {".ifl", &IFLtoPPM, nullptr},
        {".iph", &C64FLItoPPM, nullptr},
        {".ipt", &C64FLItoPPM, nullptr},
        {".ish", &HIRtoPPM_Inverted, nullptr},
        {".jls", &JLStoPPM, &PPMtoJLS},
        {".k25", &K25toPPM, nullptr},
        {".kla", &KOALAtoPPM, nullptr},
        {".kmi", &C64FLItoPPM, nullptr},
        {".koa", &KOALAtoPPM, &PPMtoKOALA},
        {".bbm", &netpbm::ilbmtoppm, nullptr},
        {".lff", &LFFtoPPM, &PPMtoLFF},
        {".ljpg", &LJPGtoPPM, nullptr},
        {".lmb", &LMBtoPPM, nullptr},
        {".lss", &LSStoPPM, nullptr},
        {".ml1", &ml1Pictures, nullptr},
        {".mon", &MONtoPPM, nullptr},
        {".mpi", &HPItoPPM, nullptr},
        {".ocp", &C64FLItoPPM, nullptr},
        {".p64", &P64toPPM, nullptr},
        {".pfm", &PFMtoPPM, nullptr},
        {".pg", &PGtoPPM, nullptr},
        {".pi", &piPictures, nullptr},
        {".pi1", &DEGAStoPPM, &netpbm::ppmtopi1},
        {".pi2", &DEGAStoPPM, nullptr},
        {".pic", &picPictures, &PNMtoPSION},
        {".pix", &PIXtoPPM, &PPMtoPIX},
        {".pk", &netpbm::pktopbm, nullptr},
        {".pmg", &PMGtoPPM, nullptr},
        {".psm", &KOALAtoPPM, nullptr},
        {".rpm", &KOALAtoPPM, nullptr},
        {".sar", &SARtoPPM, nullptr},
        {".scr", &ZXtoPPM, nullptr},
        {".spc", &netpbm::spctoppm, nullptr},
        {".spu", &netpbm::sputoppm, &netpbm::ppmtospu},
        {".tap", &ZXtoPPM, &PPMtoTAP},
        {".tzx", &ZXtoPPM, nullptr},
        {".vic", &VICtoPPM, nullptr},
        {".vid", &DRZtoPPM, nullptr},
        {".vpb", &VPBtoPPM, nullptr},
        {".xwd", &netpbm::xwdtopnm, &netpbm::pnmtoxwd},
        {".yuv", &netpbm::yuvtoppm, &netpbm::ppmtoyuv},
        {".001", &FAXtoPBM_Lsb, nullptr},
        {".adt", &FAXtoPBM_Lsb, nullptr},
        {".f01", &FAXtoPBM_Lsb, nullptr},
        {".jet", &FAXtoPBM_Lsb, nullptr},
        {".jtf", &FAXtoPBM_Lsb, nullptr},
        {".oaz", &FAXtoPBM_Lsb, nullptr},
        {".prd", &FAXtoPBM_Lsb, nullptr},
        {".ric", &FAXtoPBM_Lsb, nullptr},
        {".sci", &FAXtoPBM_Lsb, nullptr},
        {".tef", &FAXtoPBM_Lsb, nullptr},
        {".vfx", &FAXtoPBM_Lsb, nullptr},
        {".wfx", &FAXtoPBM_Wfx, nullptr},
        {".xfx", &FAXtoPBM_Lsb, nullptr},
        {".fax", &FAXtoPBM_Msb, nullptr},
        {".bfx", &FAXtoPBM_Bfx, nullptr},
        {".can", &FAXtoPBM_Lsb, nullptr},
        {".cg3", &FAXtoPBM_Lsb, nullptr},
        {".efx", &FAXtoPBM_Lsb, nullptr},
        {".f96", &FAXtoPBM_Lsb, nullptr},
        {".fxd", &FAXtoPBM_After192, nullptr},
        {".fxo", &FAXtoPBM_After192, nullptr},
        {".fxr", &FAXtoPBM_After192, nullptr},
        {".fxs", &FAXtoPBM_After192, nullptr},
        {".smf", &FAXtoPBM_Lsb, nullptr},
        {".mki", &makiPictures, nullptr},
        {".ljpeg", &LJPGtoPPM, nullptr},
        {".gd2", &GD2toPNG, nullptr},
        {".pdb", &palmDatabases, &PBMtoPDB},
        {".vbm", &VBMtoPBM, &PBMtoVBM},
        {".wrl", nullptr, &PPMtoWRL},
        {".lis", &netpbm::lispmtopgm, nullptr},
        {".roq", &ROQtoPPM, nullptr},
        {".ljp", &LJPGtoPPM, nullptr},
        {".btpc", &BTPCtoPPM, nullptr},
        {".edr", &EDRtoPPM, nullptr},
        {".ntf", &NITFtoPPM, nullptr},
        {".nitf", &NITFtoPPM, nullptr},
        {".zeiss", &netpbm::zeisstopnm, nullptr},
        {".info", &netpbm::infotopam, nullptr},
        {".inf", &netpbm::infotopam, nullptr},
        {".sff", nullptr, &PBMtoSFF},
        {".eps", nullptr, &netpbm::pbmtoepson},
        {".mif", nullptr, &PBMtoMIF},
        {".mir", nullptr, &PBMtoMRF},
        {".neo", nullptr, &netpbm::ppmtoneo},
        {".sfi", nullptr, &PPMtoSFI},
        {".six", &SIXELtoPPM, &netpbm::ppmtosixel},
        {".ybm", &netpbm::ybmtopbm, nullptr},
        {".mrf", &netpbm::mrftopbm, nullptr},
        {".ikl", &PSIONtoPBM, nullptr},
        {".hsi", &HSItoPPM, nullptr},
        {".q4", &Q4toPPM, nullptr},
        {".qrt", &netpbm::qrttoppm, nullptr},
        {".sld", &netpbm::sldtoppm, nullptr},
        {".xim", &netpbm::ximtoppm, nullptr},
        {".bru", &netpbm::brushtopbm, nullptr},
        {".prf", &PRFtoPPM, &PPMtoPRF},
        {".tdi", &netpbm::ilbmtoppm, nullptr},
        {".img", &imgPictures, nullptr},
        {".af2", &C64FLItoPPM, nullptr},
        {".gould", &netpbm::gouldtoppm, nullptr},
        {".iimg", &netpbm::leaftoppm, &netpbm::ppmtoleaf},
        {".pr", &netpbm::icontopbm, nullptr},
        {".pbitm", &PBITMtoPBM, &PBMtoPBITMM},
        {".sir", &netpbm::sirtopnm, &netpbm::pnmtosir},
        {".mdp", &netpbm::mdatopbm, nullptr},
        {".hip", &netpbm::hipstopgm, nullptr},
        {".zxs", &ZXStoPPM, nullptr},
        // Longer names that the dispatchers' tests take by their first four characters.
        {".bfli", &C64FLItoPPM, nullptr},
        {".brush", &netpbm::brushtopbm, nullptr},
        {".grob", &GROBtoPBM, nullptr},
        {".hips", &netpbm::hipstopgm, nullptr},
        {".ifli", &IFLtoPPM, nullptr},
        {".lispm", &netpbm::lispmtopgm, nullptr},
    };
    std::vector<Format> result;
    for (const Entry& entry : entries) {
        const Converter* reader = entry.reader;
        if (reader == &artPictures && !artAvailable)
            reader = nullptr;
        if (reader == &picPictures && !picAvailable)
            reader = nullptr;
        const ReadFunction read = reader ? reader->read : nullptr;
        const WriteFunction write = entry.writer ? entry.writer->write : nullptr;
        if (read || write)
            result.push_back(Format{entry.extension, read, write,
                reader && reader->encode ? reader->encodedKind : BlobKind::Pnm});
        if (read && reader == &JLStoPPM)
            result.back().owns = jpegls::recognises;
        if (read && reader == &ROQtoPPM) {
            result.back().countFrames = roq::frameCount;
            result.back().readFrame
                = [](Bytes file, int frame) { return roq::frame(file, frame + 1); };
        }
    }
    return result;
}

} // namespace

std::span<const Format> formats()
{
    static const std::vector<Format> table = availableFormats();
    return table;
}

const Format* findFormat(std::string_view extension)
{
    for (const Format& format : formats())
        if (equalsIgnoringCase(format.extension, extension))
            return &format;
    return nullptr;
}

} // namespace zel::imageconv
