// The view dispatcher: one table of extension tests, tried in order, whose first match reads the
// file into an ImageBlob for the viewer, the thumbnails and the print loader. RoQ films give one
// frame at a time.
#include "imageconv/dispatch/Dispatch.h"

#include "base/SafeFile.h"
#include "imageconv/dispatch/Extension.h"
#include "imageconv/frame/Converters.h"

namespace zel::imageconv {

namespace {

using Chooser = const Converter* (*)(Bytes file);

// One line of the table. Unlike a pair row it has no target, so an extension leads to one reader
// or to one chooser.
struct ViewRow
{
    ExtensionTests extensions;
    const Converter* converter = nullptr;
    // Gets the bytes already loaded, where the choosers for pairs get a path; it cannot fail on
    // reading and returns no null.
    Chooser choose = nullptr;
};

// The same size rule as for pairs, applied to the bytes in memory.
const Converter* chooseArtReader(Bytes file)
{
    return file.size() == 32512 ? &DEGAStoPPM_ArtDirector : &HPItoPPM;
}

const Converter* choosePicReader(Bytes file)
{
    // first must not ask for more bytes than there are, so a picture of 100 bytes is tested on all
    // 100. The View target also admits the Psion reader.
    return &picReaderFor(file.first(std::min<size_t>(file.size(), 256)), PicTarget::View);
}

// Built on the first call and shared by viewConverter and hasViewReader, so the two agree on which
// extensions are known.
const std::vector<ViewRow>& viewRows()
{
    // Most tests compare four characters: ".btp" also takes ".btpc", while ".ljpg" asks for five
    // and so refuses ".ljp". The exact flag on ".pi" matters because its row stands before the one
    // for ".pi1" and ".pi2", which it would otherwise take if it only compared its three
    // characters.
    static const std::vector<ViewRow> rows{
        {{{".411"}}, &MAVICAtoBMP}, // 1
        {{{".gbr"}}, &GBRtoTGA}, // 2
        {{{".001"}}, &FAXtoPBM_Lsb}, // 3
        {{{".48"}}, &GROBtoPBM}, // 4
        {{{".adt"}}, &FAXtoPBM_Lsb}, // 5
        {{{".atk"}}, &netpbm::atktopbm}, // 6
        {{{".bfx"}}, &FAXtoPBM_Bfx}, {{{".can"}, {".cg3"}}, &FAXtoPBM_Lsb}, // 7
        {{{".cmu"}}, &netpbm::cmuwmtopbm}, // 8
        {{{".dd", 3, true}, {".doo"}}, &DOODLEtoPPM}, // 9
        {{{".efx"}}, &FAXtoPBM_Lsb}, // 10
        {{{".escp", 5}}, &netpbm::escp2topbm}, // 11
        {{{".f01"}}, &FAXtoPBM_Lsb}, // 12
        {{{".f96"}}, &FAXtoPBM_Lsb}, // 12
        {{{".fax"}}, &FAXtoPBM_Msb}, // 12
        {{{".fxd"}, {".fxo"}, {".fxr"}, {".fxs"}}, &FAXtoPBM_After192}, // 12
        {{{".grb"}, {".gro"}}, &GROBtoPBM}, // 13
        {{{".ico"}, {".icon", 5}}, &netpbm::icontopbm}, // 14
        {{{".jet"}, {".jtf"}}, &FAXtoPBM_Lsb}, // 15
        {{{".mac"}}, &netpbm::macptopbm}, // 16
        {{{".mag"}}, &MAGtoPPM}, // 17
        {{{".mda"}}, &netpbm::mdatopbm}, // 18
        {{{".mgr"}}, &netpbm::mgrtopbm}, // 19
        {{{".ngg"}}, &NGGtoPBM}, // 20
        {{{".nol"}}, &NOLtoPBM}, // 21
        {{{".oaz"}}, &FAXtoPBM_Lsb}, // 22
        {{{".pac"}}, &PACtoPBM}, // 23
        {{{".phs"}}, &netpbm::escp2topbm}, // 24
        {{{".pi3"}}, &netpbm::pi3topbm}, // 25
        {{{".pnt"}}, &netpbm::macptopbm}, // 26
        {{{".prd"}, {".ric"}, {".sci"}}, &FAXtoPBM_Lsb}, // 27
        {{{".smf"}}, &FAXtoPBM_Lsb}, // 27
        {{{".tef"}, {".vfx"}}, &FAXtoPBM_Lsb}, {{{".wfx"}}, &FAXtoPBM_Wfx},
        {{{".xfx"}}, &FAXtoPBM_Lsb}, // 27
        {{{".fac"}, {".fs", 3}}, &netpbm::fstopgm}, // 28
        {{{".hf", 3}}, &HFtoPGM}, // 29
        {{{".16", 3}}, &LSStoPPM}, // 30
        {{{".a64"}}, &A64toPPM}, // 31
        {{{".aas"}, {".af1"}, {".afl"}}, &C64FLItoPPM}, // 32
        {{{".ami"}}, &AMItoPPM}, // 33
        {{{".art"}}, nullptr, chooseArtReader}, // 34
        {{{".bet"}}, &JPNtoPPM}, // 35
        {{{".bfl"}}, &C64FLItoPPM}, // 36
        {{{".bin"}}, &PGtoPPM}, // 37
        {{{".bml"}}, &C64FLItoPPM}, // 38
        {{{".bp", 3, true}}, &HIRtoPPM}, // 39
        {{{".bs", 3, true}}, &PGtoPPM}, // 40
        {{{".btp"}}, &BTPCtoPPM}, // 41
        {{{".cdu"}}, &CDUtoPPM}, // 42
        {{{".cel"}}, &CELtoPPM}, // 43
        {{{".cen"}}, &KOALAtoPPM}, // 44
        {{{".cmt"}}, &CMTtoPPM}, // 45
        {{{".cwg"}}, &KOALAtoPPM}, // 46
        {{{".drz"}}, &DRZtoPPM}, // 47
        {{{".fcp"}}, &KOALAtoPPM}, // 48
        {{{".ffl"}}, &FFLtoPPM}, // 49
        {{{".fgs"}}, &MONtoPPM}, // 50
        {{{".fit"}, {".fts"}, {".fits", 5}}, &netpbm::fitstopnm}, // 51
        {{{".fli"}, {".flp"}}, &C64FLItoPPM}, // 52
        {{{".flx"}}, &HIRtoPPM_Inverted}, // 53
        {{{".fp2"}}, &IFLtoPPM}, // 54
        {{{".fpt"}}, &KOALAtoPPM}, // 55
        {{{".gb", 3, true}}, &PGtoPPM}, // 56
        {{{".gcd"}}, &MONtoPPM}, // 57
        {{{".gig"}}, &KOALAtoPPM}, // 58
        {{{".gih"}}, &MONtoPPM}, // 59
        {{{".gl", 3, true}}, &GRASPtoPPM}, // 60
        {{{".gli"}}, &PICTORtoPPM}, // 61
        {{{".gun"}}, &IFLtoPPM}, // 62
        {{{".hed"}}, &HEDtoPPM}, // 63
        {{{".hbm"}}, &HIRtoPPM}, // 64
        {{{".him"}}, &IFLtoPPM}, // 65
        {{{".hir"}}, &HIRtoPPM}, // 66
        {{{".hpi"}}, &HPItoPPM}, // 67
        {{{".iff"}}, &netpbm::ilbmtoppm}, // 68
        {{{".ifl"}}, &IFLtoPPM}, // 69
        {{{".iph"}, {".ipt"}}, &C64FLItoPPM}, // 70
        {{{".ish"}}, &HIRtoPPM_Inverted}, // 71
        {{{".jls"}}, &JLStoPPM}, // 72
        {{{".k25"}}, &K25toPPM}, // 73
        {{{".kla"}}, &KOALAtoPPM}, // 74
        {{{".kmi"}}, &C64FLItoPPM}, // 75
        {{{".koa"}}, &KOALAtoPPM}, // 76
        {{{".bbm"}}, &netpbm::ilbmtoppm}, // 77
        {{{".lff"}}, &LFFtoPPM}, // 78
        {{{".ljpg", 5}, {".ljpeg", 5}}, &LJPGtoPPM}, // 79
        {{{".lmb"}}, &LMBtoPPM}, // 80
        {{{".lss"}}, &LSStoPPM}, // 81
        {{{".ml1"}, {".mki"}}, &JPNtoPPM}, // 82
        {{{".mon"}}, &MONtoPPM}, // 83
        {{{".mpi"}}, &HPItoPPM}, // 84
        {{{".ocp"}}, &C64FLItoPPM}, // 85
        {{{".p64"}}, &P64toPPM}, // 86
        {{{".pfm"}}, &PFMtoPPM}, // 87
        {{{".pg", 3, true}}, &PGtoPPM}, // 88
        {{{".pi", 3, true}}, &JPNtoPPM}, // 89
        {{{".pi1"}, {".pi2"}}, &DEGAStoPPM}, // 90
        {{{".pic"}}, nullptr, choosePicReader}, // 91
        {{{".pix"}}, &PIXtoPPM}, // 92
        {{{".pk", 3, true}}, &netpbm::pktopbm}, // 93
        {{{".pmg"}}, &PMGtoPPM}, // 94
        {{{".psm"}, {".rpm"}}, &KOALAtoPPM}, // 95
        {{{".sar"}}, &SARtoPPM}, // 96
        {{{".scr"}}, &ZXtoPPM}, // 97
        {{{".spc"}}, &netpbm::spctoppm}, // 98
        {{{".spu"}}, &netpbm::sputoppm}, // 99
        {{{".tap"}, {".tzx"}}, &ZXtoPPM}, // 100
        {{{".vic"}}, &VICtoPPM}, // 101
        {{{".vid"}}, &DRZtoPPM}, // 102
        {{{".vpb"}}, &VPBtoPPM}, // 103
        {{{".xwd"}}, &netpbm::xwdtopnm}, // 104
        {{{".yuv"}}, &netpbm::yuvtoppm}, // 105
    };
    return rows;
}

} // namespace

// The bytes matter only for ".art" and ".pic", whose rows have a chooser; elsewhere the extension
// alone decides.
const Converter* viewConverter(const fs::path& path, Bytes file)
{
    const std::string extension = extensionOf(path.string());
    for (const ViewRow& row : viewRows())
        if (anyMatches(row.extensions, extension))
            return row.choose ? row.choose(file) : row.converter;
    return nullptr;
}

// Answers from the extension without opening the file, so true does not promise that the content
// can be read.
bool hasViewReader(const fs::path& path)
{
    const std::string extension = extensionOf(path.string());
    for (const ViewRow& row : viewRows())
        if (anyMatches(row.extensions, extension))
            return true;
    return false;
}

// Checks the extension, loads the file, picks the reader and packs its result as a blob. Each step
// relies on the one before, and the first failure ends the call.
Result<ImageBlob> viewPicture(const fs::path& path)
{
    // Refuses unknown extensions before the file is loaded. It also guarantees that viewConverter
    // below finds a row, which is why its result is used without a null check.
    if (!hasViewReader(path))
        return fail(path.filename().string() + ": no reader knows this extension");
    auto file = readFile(path);
    if (!file)
        return fail(file.error());
    const Converter* converter = viewConverter(path, asBytes(*file));
    // This comes before the other interfaces are looked at, so a converter must have read set even
    // if readExact or readPath will do the work.
    if (!converter->read)
        return fail(path.filename().string() + ": " + std::string(converter->name)
            + " is not available in this version");
    // These readers deliver finished PNM bytes, which are moved into the blob as they are, without
    // passing through a Raster or blobOf.
    if (converter->readExact) {
        auto bytes = converter->readExact(asBytes(*file)).context(path.filename().string());
        if (!bytes)
            return fail(bytes.error());
        return ImageBlob{BlobKind::Pnm, std::move(*bytes)};
    }
    // readPath takes precedence over read and gets the path instead of the loaded bytes. The file
    // name is added as context only on the read branch; an error from readPath is passed on in its
    // own words.
    auto picture = converter->readPath
        ? converter->readPath(path)
        : converter->read(asBytes(*file)).context(path.filename().string());
    if (!picture)
        return fail(picture.error());
    return blobOf(*converter, *picture);
}

} // namespace zel::imageconv
