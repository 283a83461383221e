// The pair dispatcher: one table of (source extensions, target extensions, converter), tried in
// order, the first row whose tests both pass deciding. Three sources are also told apart by their
// content.
#include "imageconv/dispatch/Dispatch.h"

#include "base/ByteReader.h"
#include "base/SafeFile.h"
#include "imageconv/dispatch/Extension.h"
#include "imageconv/frame/Converters.h"

#include <algorithm>

namespace zel::imageconv {

namespace {

// Picks the converter from the source file; null when the source cannot be read.
using Chooser = const Converter* (*)(const fs::path& source);

// One line of the table. Both extension tests must pass; then either the fixed converter or the
// chooser supplies the answer. A row sets one of the two, and a chooser wins if both are set.
struct PairRow
{
    // anyMatches returns false for an empty list, so pairConverter has to check for emptiness
    // itself before it calls the test.
    ExtensionTests source; // empty: any source
    ExtensionTests target;
    const Converter* converter = nullptr;
    // Called only after both extensions have matched, because it has to look at the source file on
    // disk.
    Chooser choose = nullptr;
};

// Tells two kinds of ".pdb" file apart by the five bytes at offset 64. This chooser does not
// return null: a source that cannot be read, or is too short, goes to PDBtoPBM, and any failure is
// left to that converter.
const Converter* chooseDatabaseReader(const fs::path& source)
{
    const auto head = readFileHead(source, 512);
    // 69 is 64 + 5, so the whole field is present. Without this check substr would throw for a
    // head shorter than 64 bytes.
    if (head && head->size() >= 69) {
        const std::string_view creator = asText(asBytes(*head)).substr(64, 5);
        // The lengths are given because the closing zero byte is part of the comparison; a plain
        // literal would end before it.
        if (creator == std::string_view("DIDL\0", 5) || creator == std::string_view("DIDB\0", 5))
            return &netpbm::ddbugtopbm;
    }
    return &PDBtoPBM;
}

// Chooses among the ".pic" readers for a colour target. It is the one chooser here that returns
// null, which pairConverter turns into the message that the source cannot be read.
const Converter* choosePicReader(const fs::path& source)
{
    // A real picture may be shorter than the 256 bytes that the test looks at.
    const auto head = readFileHead(source, 256);
    if (!head)
        return nullptr;
    // The readers are objects with static lifetime, so the address of the returned reference stays
    // valid after this call.
    return &picReaderFor(asBytes(*head), PicTarget::Colour);
}

// Separates two ".art" formats by file size alone: exactly 32512 bytes means the Art Director
// reader, any other size HPItoPPM.
const Converter* chooseArtReader(const fs::path& source)
{
    std::error_code error;
    // The overload with an error code does not throw. A missing or unreadable source fails the
    // comparison and falls to HPItoPPM, so the error appears when that converter opens the file.
    return fs::file_size(source, error) == 32512 && !error ? &DEGAStoPPM_ArtDirector : &HPItoPPM;
}

// The order of the rows is part of their meaning. A source ".prd" with target ".pbm" must meet its
// fax row before the later ".pr" row, which compares three characters and would take it as an
// icon. A new row therefore belongs before any broader row that accepts the same pair.
const std::vector<PairRow>& pairRows()
{
    // Built once, on the first call, and shared afterwards. The exact flag on ".pi" lets ".pi1"
    // and ".pi2" pass on to the DEGAS row, and the one on ".gl" leaves ".gli" to PICTORtoPPM. The
    // same source may appear with several targets: ".doo" goes to brushtopbm for ".pbm" and to
    // DOODLEtoPPM for ".ppm". The viewer has its own table, so a change here does not reach it:
    // ".kla" is read by C64FLItoPPM here and by KOALAtoPPM there.
    static const std::vector<PairRow> rows{
        {{{".gd2"}}, {{".png"}}, &GD2toPNG}, // 1
        {{{".pdb"}}, {{".pbm"}}, nullptr, chooseDatabaseReader}, // 2
        {{{".lis"}}, {{".pgm"}}, &netpbm::lispmtopgm}, // 3
        {{{".gbr"}}, {{".tga"}}, &GBRtoTGA}, // 4
        {{{".bfx"}}, {{".pbm"}}, &FAXtoPBM_Bfx}, {{{".efx"}}, {{".pbm"}}, &FAXtoPBM_Lsb},
        {{{".fxo"}, {".fxr"}, {".fxs"}}, {{".pbm"}}, &FAXtoPBM_After192},
        {{{".smf"}, {".can"}, {".f96"}, {".cg3"}}, {{".pbm"}}, &FAXtoPBM_Lsb}, // 5
        {{{".fax"}}, {{".pbm"}}, &FAXtoPBM_Msb}, // 6
        {{{".wfx"}}, {{".pbm"}}, &FAXtoPBM_Wfx}, // 7
        {{{".adt"}, {".tef"}, {".001"}, {".vfx"}, {".f01"}, {".jet"}}, {{".pbm"}}, &FAXtoPBM_Lsb},
        {{{".fxd"}}, {{".pbm"}}, &FAXtoPBM_After192},
        {{{".sci"}, {".ric"}, {".prd"}, {".oaz"}, {".xfx"}, {".jtf"}}, {{".pbm"}},
            &FAXtoPBM_Lsb}, // 8
        {{{".escp"}, {".phs"}}, {{".pbm"}}, &netpbm::escp2topbm}, // 9
        {{{".mgr"}}, {{".pbm"}}, &netpbm::mgrtopbm}, // 10
        {{{".pic"}}, {{".ppm"}}, nullptr, choosePicReader}, // 11
        {{{".pfm"}}, {{".pam"}}, &netpbm::pfmtopam}, // 12
        {{{".fts"}, {".fit"}, {".fits"}}, {{".ppm"}}, &netpbm::fitstopnm}, // 13
        {{{".lss"}}, {{".ppm"}}, &LSStoPPM}, // 14
        {{{".roq"}}, {{".ppm"}}, &ROQtoPPM}, // 15
        {{{".ljp"}}, {{".ppm"}}, &LJPGtoPPM}, // 16
        {{{".yuv"}}, {{".ppm"}}, &netpbm::yuvtoppm}, // 17
        {{{".xwd"}}, {{".ppm"}}, &netpbm::xwdtopnm}, // 18
        {{{".pfm"}}, {{".ppm"}}, &PFMtoPPM}, // 19
        {{{".btpc"}}, {{".ppm"}}, &BTPCtoPPM}, // 20
        {{{".gl", 3, true}}, {{".ppm"}}, &GRASPtoPPM}, // 21
        {{{".gli"}}, {{".ppm"}}, &PICTORtoPPM}, // 22
        {{{".psm"}, {".gig"}}, {{".ppm"}}, &KOALAtoPPM}, // 23
        {{{".flp"}}, {{".ppm"}}, &C64FLItoPPM}, // 24
        {{{".edr"}}, {{".ppm"}}, &EDRtoPPM}, // 25
        {{{".ffl"}}, {{".ppm"}}, &FFLtoPPM}, // 26
        {{{".pi", 3, true}, {".mki"}, {".ml1"}, {".bet"}}, {{".ppm"}}, &JPNtoPPM}, // 27
        {{{".pix"}}, {{".ppm"}}, &PIXtoPPM}, // 28
        {{{".ntf"}, {".nitf"}}, {{".ppm"}}, &NITFtoPPM}, // 29
        {{{".zeiss"}}, {{".ppm"}}, &netpbm::zeisstopnm}, // 30
        {{{".cel"}}, {{".ppm"}}, &CELtoPPM}, // 31
        {{{".info"}, {".inf"}}, {{".ppm"}}, &netpbm::infotopam}, // 32
        {{{".lmb"}}, {{".ppm"}}, &LMBtoPPM}, // 33
        {{}, {{".sff"}}, &PBMtoSFF}, // 34
        {{}, {{".cmu"}}, &netpbm::pbmtocmuwm}, // 35
        {{}, {{".eps"}}, &netpbm::pbmtoepson}, // 36
        {{}, {{".fac"}}, &netpbm::pgmtofs}, // 37
        {{}, {{".hf"}}, &PGMtoHF}, // 38
        {{}, {{".koa"}}, &PPMtoKOALA}, // 39
        {{}, {{".mgr"}}, &netpbm::pbmtomgr}, // 40
        {{}, {{".mif"}}, &PBMtoMIF}, // 41
        {{}, {{".mir"}}, &PBMtoMRF}, // 42
        {{}, {{".neo"}}, &netpbm::ppmtoneo}, // 43
        {{}, {{".pi1"}}, &netpbm::ppmtopi1}, // 44
        {{}, {{".pi3"}}, &netpbm::pbmtopi3}, // 45
        {{}, {{".pic"}}, &PNMtoPSION}, // 46
        {{}, {{".pix"}}, &PPMtoPIX}, // 47
        {{}, {{".sfi"}}, &PPMtoSFI}, // 48
        {{}, {{".six"}}, &netpbm::ppmtosixel}, // 49
        {{}, {{".spu"}}, &netpbm::ppmtospu}, // 50
        {{}, {{".tap"}}, &PPMtoTAP}, // 51
        {{}, {{".yuv"}}, &netpbm::ppmtoyuv}, // 52
        {{}, {{".lff"}}, &PPMtoLFF}, // 53
        {{{".ppm"}}, {{".xwd"}}, &netpbm::pnmtoxwd}, // 54
        {{{".pbm"}}, {{".mac"}}, &netpbm::pbmtomacp}, // 55
        {{{".411"}}, {{".bmp"}}, &MAVICAtoBMP}, // 56
        {{{".pk"}}, {{".pbm"}}, &netpbm::pktopbm}, // 57
        {{{".ybm"}}, {{".pbm"}}, &netpbm::ybmtopbm}, // 58
        {{{".atk"}}, {{".pbm"}}, &netpbm::atktopbm}, // 59
        {{{".pbm"}}, {{".atk"}}, &netpbm::pbmtoatk}, // 60
        {{{".spc"}}, {{".ppm"}}, &netpbm::spctoppm}, // 61
        {{{".spu"}}, {{".ppm"}}, &netpbm::sputoppm}, // 62
        {{{".pi3"}}, {{".pbm"}}, &netpbm::pi3topbm}, // 63
        {{{".pi2"}, {".pi1"}}, {{".ppm"}}, &DEGAStoPPM}, // 64
        {{{".mac"}, {".pnt"}}, {{".pbm"}}, &netpbm::macptopbm}, // 65
        {{{".doo"}}, {{".pbm"}}, &netpbm::brushtopbm}, // 66
        {{{".mrf"}}, {{".pbm"}}, &netpbm::mrftopbm}, // 67
        {{{".hf"}}, {{".pgm"}}, &HFtoPGM}, // 68
        {{{".ikl"}, {".pic"}}, {{".pbm"}}, &PSIONtoPBM}, // 69
        {{{".ocp"}}, {{".ppm"}}, &C64FLItoPPM}, // 70
        {{{".flx"}}, {{".ppm"}}, &HIRtoPPM_Inverted}, {{{".bp", 3}}, {{".ppm"}}, &HIRtoPPM}, // 71
        {{{".hsi"}}, {{".ppm"}}, &HSItoPPM}, // 72
        {{{".dd", 3, true}, {".doo"}}, {{".ppm"}}, &DOODLEtoPPM}, // 73
        {{{".ami"}}, {{".ppm"}}, &AMItoPPM}, // 74
        {{{".pmg"}}, {{".ppm"}}, &PMGtoPPM}, // 75
        {{{".lff"}}, {{".ppm"}}, &LFFtoPPM}, // 76
        {{{".q4"}}, {{".ppm"}}, &Q4toPPM}, // 77
        {{{".qrt"}}, {{".ppm"}}, &netpbm::qrttoppm}, // 78
        {{{".cmt"}}, {{".ppm"}}, &CMTtoPPM}, // 79
        {{{".bin"}, {".bs"}}, {{".ppm"}}, &PGtoPPM}, // 80
        {{{".hpi"}, {".mpi"}}, {{".ppm"}}, &HPItoPPM}, // 81
        {{{".hir"}}, {{".ppm"}}, &HIRtoPPM}, {{{".ish"}}, {{".ppm"}}, &HIRtoPPM_Inverted}, // 82
        {{{".hed"}}, {{".ppm"}}, &HEDtoPPM}, // 83
        {{{".hbm"}}, {{".ppm"}}, &HIRtoPPM}, // 84
        {{{".fp2"}, {".gun"}, {".ifl"}, {".him"}}, {{".ppm"}}, &IFLtoPPM}, // 85
        {{{".gb"}, {".pg"}}, {{".ppm"}}, &PGtoPPM}, // 86
        {{{".k25"}}, {{".ppm"}}, &K25toPPM}, // 87
        {{{".sld"}}, {{".ppm"}}, &netpbm::sldtoppm}, // 88
        {{{".cmu"}}, {{".pbm"}}, &netpbm::cmuwmtopbm}, // 89
        {{{".xim"}}, {{".ppm"}}, &netpbm::ximtoppm}, // 90
        {{{".scr"}, {".tap"}, {".tzx"}}, {{".ppm"}}, &ZXtoPPM}, // 91
        {{{".fac"}, {".fs", 3, true}}, {{".pgm"}}, &netpbm::fstopgm}, // 92
        {{{".pic"}}, {{".pgm"}}, &BIORADtoPGM}, // 93
        {{{".bru"}}, {{".pbm"}}, &netpbm::brushtopbm}, // 94
        {{{".grb"}, {".gro"}, {".48"}}, {{".pbm"}}, &GROBtoPBM}, // 95
        {{{".vic"}}, {{".ppm"}}, &VICtoPPM}, // 96
        {{{".pbm"}}, {{".mag"}}, &PNMtoMAG}, // 97
        {{{".ppm"}}, {{".prf"}}, &PPMtoPRF}, // 98
        {{{".ppm"}}, {{".jls"}}, &PPMtoJLS}, // 99
        {{{".bbm"}, {".tdi"}, {".iff"}}, {{".ppm"}}, &netpbm::ilbmtoppm}, // 100
        {{{".vpb"}}, {{".ppm"}}, &VPBtoPPM}, // 101
        {{{".mag"}}, {{".ppm"}}, &MAGtoPPM}, // 102
        {{{".prf"}}, {{".ppm"}}, &PRFtoPPM}, // 103
        {{{".img"}}, {{".ppm"}}, &netpbm::imgtoppm}, // 104
        {{{".jls"}}, {{".ppm"}}, &JLStoPPM}, // 105
        {{{".sar"}}, {{".ppm"}}, &SARtoPPM}, // 106
        {{{".a64"}}, {{".ppm"}}, &A64toPPM}, // 107
        {{{".p64"}}, {{".ppm"}}, &P64toPPM}, // 108
        {{{".drz"}, {".vid"}}, {{".ppm"}}, &DRZtoPPM}, // 109
        {{{".cdu"}}, {{".ppm"}}, &CDUtoPPM}, // 110
        {{{".ipt"}, {".iph"}, {".bml"}, {".fcp"}}, {{".ppm"}}, &C64FLItoPPM}, // 111
        {{{".fpt"}}, {{".ppm"}}, &KOALAtoPPM}, // 112
        {{{".kla"}}, {{".ppm"}}, &C64FLItoPPM}, // 113
        {{{".koa"}, {".cwg"}}, {{".ppm"}}, &KOALAtoPPM}, // 114
        {{{".mon"}}, {{".ppm"}}, &MONtoPPM}, // 115
        {{{".rpm"}}, {{".ppm"}}, &KOALAtoPPM}, // 116
        {{{".art"}}, {{".ppm"}}, nullptr, chooseArtReader}, // 117
        {{{".afl"}, {".bfl"}, {".fli"}, {".af1"}, {".af2"}, {".kmi"}, {".aas"}}, {{".ppm"}},
            &C64FLItoPPM}, // 118
        {{{".gcd"}, {".gih"}, {".fgs"}}, {{".ppm"}}, &MONtoPPM}, // 119
        {{{".cen"}}, {{".ppm"}}, &KOALAtoPPM}, // 120
        {{{".gould"}}, {{".ppm"}}, &netpbm::gouldtoppm}, // 121
        {{{".iimg"}}, {{".ppm"}}, &netpbm::leaftoppm}, // 122
        {{{".pac"}}, {{".pbm"}}, &PACtoPBM}, // 123
        {{{".nol"}}, {{".pbm"}}, &NOLtoPBM}, // 124
        {{{".ngg"}}, {{".pbm"}}, &NGGtoPBM}, // 125
        {{{".pr", 3}, {".ico"}, {".icon"}}, {{".pbm"}}, &netpbm::icontopbm}, // 126
        {{{".pbitm"}}, {{".pbm"}}, &PBITMtoPBM}, // 127
        {{{".sir"}}, {{".pbm"}}, &netpbm::sirtopnm}, // 128
        {{{".mda"}, {".mdp"}}, {{".pbm"}}, &netpbm::mdatopbm}, // 129
        {{{".hip"}}, {{".pgm"}}, &netpbm::hipstopgm}, // 130
        {{{".sir"}}, {{".pnm"}}, &netpbm::sirtopnm}, // 131
        {{{".ppm"}}, {{".iimg"}}, &netpbm::ppmtoleaf}, // 132
        {{{".pnm"}, {".pbm"}}, {{".sir"}}, &netpbm::pnmtosir}, // 133
        {{{".pbm"}}, {{".mda"}}, &netpbm::pbmtomda}, // 134
        {{{".pbm"}}, {{".nol"}}, &netpbm::pbmtonokia}, // 135
        {{{".pbm"}}, {{".ngg"}}, &netpbm::pbmtonokia_ngg}, // 136
        {{{".pbm"}}, {{".pbitm"}}, &PBMtoPBITMM}, // 137
        {{{".zxs"}}, {{".ppm"}}, &ZXStoPPM}, // 138
        {{{".ppm"}}, {{".bin"}}, &PPMtoBIN}, // 139
    };
    return rows;
}

} // namespace

// Walks the table until one row accepts both extensions. From "a.jpg" to "a.koa" no row names the
// source, but the row for ".koa" takes any source and gives PPMtoKOALA. On success problem is left
// as the caller passed it.
const Converter* pairConverter(const fs::path& source, const fs::path& target, Status& problem)
{
    // Only the extension is taken from each path here; neither file has to exist unless a chooser
    // is reached.
    const std::string sourceExtension = extensionOf(source.string());
    const std::string targetExtension = extensionOf(target.string());
    for (const PairRow& row : pairRows()) {
        // A source without an extension fails every listed test, yet can still reach the rows that
        // accept any source.
        if (!row.source.empty() && !anyMatches(row.source, sourceExtension))
            continue;
        if (!anyMatches(row.target, targetExtension))
            continue;
        // The first matching row ends the search even if its chooser returns null. Going on could
        // pick a later row for a file that could not be opened.
        const Converter* converter = row.choose ? row.choose(source) : row.converter;
        if (!converter)
            problem = fail(source.filename().string() + " cannot be read");
        return converter;
    }
    // Reached when no row accepts the pair. From "a.txt" to "a.ppm" the message names ".txt" and
    // ".ppm"; an empty extension is put into words so that the sentence stays readable.
    problem = fail("no converter from "
        + (sourceExtension.empty() ? "a file without extension" : sourceExtension) + " to "
        + (targetExtension.empty() ? "a file without extension" : targetExtension));
    return nullptr;
}

// Finds the converter and then runs it through the first interface it offers. The order counts for
// a converter with more than one: a direct file conversion comes before reading, and reading
// before writing.
Status convertPair(const fs::path& source, const fs::path& target)
{
    Status problem;
    const Converter* converter = pairConverter(source, target, problem);
    // problem has been filled in by pairConverter whenever the result is null.
    if (!converter)
        return problem;
    // This kind of converter handles both files itself, so it gets the paths and its status is
    // returned unchanged.
    if (converter->convertFile)
        return converter->convertFile(source, target);
    if (converter->read)
        return readToFile(*converter, source, target);
    if (converter->write)
        return writeFromFile(*converter, source, target);
    // A converter can stand in the table with none of the three functions set; the pair is then
    // known but ends in this message.
    return fail(std::string(converter->name) + " is not available in this version");
}

} // namespace zel::imageconv
