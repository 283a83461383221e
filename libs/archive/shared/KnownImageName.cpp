/*
 * Sorts file names into pictures and others by extension, and settles the doubtful extensions by
 * looking at the file's first bytes. isKnownImageName() needs nothing but the name, so it can run
 * before an entry is unpacked. For the verdict NeedsContent, knownImageContent() applies a test
 * chosen by the same extension. dropUnconfirmedPictures() joins the two after extraction, reading
 * the written files back and removing those that fail. The extension tables are lower case, and
 * extensionOf() lowers names to match.
 */
#include "archive/shared/KnownImageName.h"

#include "base/SafeFile.h"
#include "base/Text.h"

#include <algorithm>
#include <array>
#include <string>

namespace zel::archive {

namespace {

// Every extension that names a picture (".alb" stands for every extension that begins with ".al").
constexpr std::array<std::string_view, 439> knownExtensions{
    ".2bp",
    ".2d",
    ".301",
    ".411",
    ".73i",
    ".82i",
    ".83i",
    ".86i",
    ".89i",
    ".92i",
    ".a64",
    ".ab3",
    ".abk",
    ".abm",
    ".abt",
    ".ace",
    ".ach",
    ".adt",
    ".af1",
    ".af2",
    ".afi",
    ".afl",
    ".afx",
    ".ai",
    ".alb",
    ".amc",
    ".ani",
    ".apm",
    ".arf",
    ".art",
    ".atk",
    ".avs",
    ".awg",
    ".b3d",
    ".bbm",
    ".bdf",
    ".bdt",
    ".bet",
    ".bff",
    ".bfl",
    ".bfx",
    ".bga",
    ".bie",
    ".bif",
    ".bin",
    ".bmc",
    ".bmf",
    ".bml",
    ".bmp",
    ".brk",
    ".brt",
    ".brush",
    ".bs",
    ".bsg",
    ".btn",
    ".bum",
    ".bw",
    ".cam",
    ".can",
    ".cap",
    ".car",
    ".cat",
    ".cdr",
    ".cdu",
    ".ce",
    ".cel",
    ".cfp",
    ".cfx",
    ".cfy",
    ".cg3",
    ".ch",
    ".cin",
    ".clp",
    ".cmp",
    ".cmu",
    ".cmx",
    ".crw",
    ".csk",
    ".ct",
    ".ctf",
    ".cur",
    ".cut",
    ".cvp",
    ".dat",
    ".dcm",
    ".dct",
    ".dcx",
    ".dds",
    ".dib",
    ".dis",
    ".dmp",
    ".doo",
    ".dpx",
    ".drz",
    ".e4e",
    ".ecc",
    ".ef3",
    ".efx",
    ".eif",
    ".emf",
    ".epa",
    ".epi",
    ".eps",
    ".ept",
    ".exf",
    ".ezf",
    ".f96",
    ".fac",
    ".fax",
    ".fcs",
    ".fcx",
    ".fff",
    ".fi",
    ".fits",
    ".fla",
    ".flc",
    ".fli",
    ".flm",
    ".fmf",
    ".fmp",
    ".fp2",
    ".fpg",
    ".fpt",
    ".fpx",
    ".frm",
    ".fsh",
    ".fsy",
    ".ftf",
    ".fts",
    ".fx3",
    ".fxo",
    ".g3",
    ".g3n",
    ".g4",
    ".gaf",
    ".gal",
    ".gam",
    ".gb",
    ".gbr",
    ".gd2",
    ".gem",
    ".gfx",
    ".gif",
    ".gig",
    ".gp3",
    ".gpb",
    ".grob",
    ".gun",
    ".ham",
    ".hdf",
    ".hf",
    ".hgl",
    ".hips",
    ".hp",
    ".hp2",
    ".hpi",
    ".hrz",
    ".hta",
    ".i61",
    ".iax",
    ".ibw",
    ".ica",
    ".icb",
    ".icn",
    ".ico",
    ".iff",
    ".iimg",
    ".im1",
    ".im16",
    ".im32",
    ".im4",
    ".img",
    ".ipg",
    ".iph",
    ".ipt",
    ".j2k",
    ".j6i",
    ".jbf",
    ".jbg",
    ".jff",
    ".jif",
    ".jls",
    ".jp2",
    ".jpc",
    ".jpe",
    ".jpeg",
    ".jpg",
    ".jps",
    ".jsl",
    ".jtf",
    ".k25",
    ".kdc",
    ".kiz",
    ".kmi",
    ".koa",
    ".kps",
    ".kqp",
    ".ksq",
    ".lbm",
    ".lca",
    ".lff",
    ".lif",
    ".lit",
    ".lqt",
    ".lsm",
    ".lvp",
    ".mac",
    ".mag",
    ".map",
    ".mat",
    ".max",
    ".mbm",
    ".mda",
    ".mdl",
    ".mgc",
    ".mif",
    ".miff",
    ".ml1",
    ".mng",
    ".mpeg",
    ".mpg",
    ".mpt",
    ".mpx",
    ".mrf",
    ".msk",
    ".msp",
    ".mtv",
    ".mtx",
    ".mvg",
    ".mvr",
    ".ncd",
    ".ncr",
    ".nct",
    ".ncy",
    ".nef",
    ".neo",
    ".ngg",
    ".nlm",
    ".nol",
    ".npm",
    ".oaz",
    ".ocp",
    ".ofx",
    ".oil",
    ".org",
    ".otb",
    ".p64",
    ".p7",
    ".palm",
    ".pan",
    ".pat",
    ".pbitm",
    ".pbm",
    ".pc1",
    ".pc3",
    ".pca",
    ".pcc",
    ".pcd",
    ".pcl",
    ".pcp",
    ".pct",
    ".pcx",
    ".pdb",
    ".pdd",
    ".pdf",
    ".pds",
    ".pdx",
    ".pe4",
    ".pfb",
    ".pfm",
    ".pfr",
    ".pg",
    ".pgc",
    ".pgf",
    ".pgm",
    ".pho",
    ".php",
    ".pi",
    ".pi1",
    ".pi3",
    ".pic",
    ".pict",
    ".pix",
    ".pln",
    ".plt",
    ".pm",
    ".pmp",
    ".pms",
    ".png",
    ".pnm",
    ".pnt",
    ".pot",
    ".pp4",
    ".pp5",
    ".ppf",
    ".ppm",
    ".pps",
    ".ppt",
    ".prc",
    ".prd",
    ".prf",
    ".prg",
    ".prt",
    ".ps",
    ".ps2",
    ".ps3",
    ".psd",
    ".pse",
    ".psf",
    ".psi",
    ".psp",
    ".pst",
    ".ptr",
    ".pts",
    ".pvr",
    ".pwp",
    ".pxa",
    ".pxr",
    ".pzp",
    ".q4",
    ".qfs",
    ".qrt",
    ".qt",
    ".qt2",
    ".qtif",
    ".rad",
    ".ras",
    ".rgb",
    ".ric",
    ".rif",
    ".rix",
    ".rla",
    ".rle",
    ".rpm",
    ".sar",
    ".sci",
    ".scr",
    ".sct",
    ".sdd",
    ".sdg",
    ".sdl",
    ".sdt",
    ".sem",
    ".sff",
    ".sfw",
    ".shs",
    ".sir",
    ".sit",
    ".sj1",
    ".skb",
    ".skn",
    ".skp",
    ".sld",
    ".smf",
    ".smp",
    ".smt",
    ".sna",
    ".snx",
    ".sp",
    ".spc",
    ".spf",
    ".spr",
    ".spu",
    ".ssd",
    ".ssp",
    ".st",
    ".st4",
    ".st5",
    ".st6",
    ".st7",
    ".st8",
    ".stm",
    ".stw",
    ".sun",
    ".svg",
    ".sxd",
    ".syj",
    ".sys",
    ".tap",
    ".tdf",
    ".tdi",
    ".tef",
    ".tex",
    ".tga",
    ".thb",
    ".thm",
    ".thu",
    ".tif",
    ".tiff",
    ".til",
    ".tim",
    ".tjm",
    ".tnl",
    ".tou",
    ".tpx",
    ".ttf",
    ".tub",
    ".txt",
    ".ubm",
    ".ufo",
    ".uni",
    ".uol",
    ".upi",
    ".vcr",
    ".vda",
    ".vga",
    ".vid",
    ".vif",
    ".viff",
    ".vob",
    ".vst",
    ".wal",
    ".wbc",
    ".wbmp",
    ".wbz",
    ".wmf",
    ".wmz",
    ".wpf",
    ".wpg",
    ".wwe",
    ".x11",
    ".xar",
    ".xbm",
    ".xc",
    ".xcf",
    ".xfx",
    ".xif",
    ".xim",
    ".xp0",
    ".xpm",
    ".xwd",
    ".ybm",
    ".ypc",
    ".yuv",
    ".z80",
    ".zbr",
    ".zmf",
    ".zx",
    ".zxs",
};

// Extensions shared with other kinds of files, confirmed by the file's first bytes.
constexpr std::array<std::string_view, 13> contentTested{
    ".ani",
    ".art",
    ".bin",
    ".cdr",
    ".exf",
    ".fli",
    ".img",
    ".pic",
    ".skn",
    ".smp",
    ".sys",
    ".wwe",
    ".xif",
};

// Takes both slashes as separators. Without this cut a dot in a folder's name would count:
// "a.b/readme" would get the extension ".b/readme".
std::string_view baseNameOf(std::string_view name)
{
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// Runs from the last dot, the dot included: "Pics/SHOT.JPG" gives ".jpg" and "shot." gives ".",
// which is not empty and so does not pass as a name without an extension.
std::string extensionOf(std::string_view name)
{
    const std::string_view base = baseNameOf(name);
    const size_t dot = base.rfind('.');
    return dot == std::string_view::npos ? std::string() : asciiLower(base.substr(dot));
}

// The tables differ in size and so in type, hence the `auto&`. More entries than an array's
// declared size do not compile, so the size has to be raised along with them.
bool contains(auto& table, std::string_view value)
{
    return std::find(table.begin(), table.end(), value) != table.end();
}

// The size is tested first so that subspan() stays inside `head`; a head too short for the text
// simply does not match.
bool startsWith(Bytes head, size_t offset, std::string_view text)
{
    return head.size() >= offset + text.size() && asText(head.subspan(offset, text.size())) == text;
}

} // namespace

NameVerdict isKnownImageName(std::string_view name)
{
    const std::string extension = extensionOf(name);
    // A name without an extension tells nothing against the file, so it is let through, and its
    // content is not tested later either.
    if (extension.empty())
        return NameVerdict::Known;
    // Has to come before the search at the end: these extensions are in knownExtensions as well
    // and would be passed there without a look at the content.
    if (contains(contentTested, extension))
        return NameVerdict::NeedsContent;
    // Covers the whole family by prefix, so ".ale" is Known although the table lists just ".alb".
    if (extension.starts_with(".al"))
        return NameVerdict::Known;
    // The table holds ".dat", but NTUSER.DAT and its like are Windows registry files, so they are
    // turned away by the start of the name.
    if (extension == ".dat")
        return startsWithIgnoringCase(baseNameOf(name), "ntuser") ? NameVerdict::NotKnown
                                                                  : NameVerdict::Known;
    // "notes.txt" is Known because the table lists ".txt"; "notes.zip" is NotKnown.
    return contains(knownExtensions, extension) ? NameVerdict::Known : NameVerdict::NotKnown;
}

// Each extension in contentTested has a branch here. One added there without a branch would fall
// through to the final `false`, and dropUnconfirmedPictures() would then delete its files.
bool knownImageContent(std::string_view name, Bytes head)
{
    const std::string extension = extensionOf(name);
    // Gives -1 past the end, a value no byte has, so comparisons on a short head fail without a
    // size test of their own.
    const auto byte
        = [&](size_t at) { return at < head.size() ? std::to_integer<int>(head[at]) : -1; };
    // The extension is enough here, even with an empty head.
    if (extension == ".exf")
        return true;
    // Asks only that four bytes exist; their values do not matter.
    if (extension == ".ani" || extension == ".fli" || extension == ".img")
        return head.size() >= 4;
    if (extension == ".art")
        return head.size() >= 64 && byte(0) == 0 && (byte(1) == '`' || byte(1) == ' ');
    // One of three signs is enough: a leading "G", a leading "IL", or "TIFF" in bytes 41 to 44.
    if (extension == ".bin")
        return head.size() >= 64
            && (byte(0) == 'G' || (byte(0) == 'I' && byte(1) == 'L')
                || startsWith(head, 41, "TIFF"));
    if (extension == ".cdr")
        return startsWith(head, 0, "RIFF");
    // Two of the signatures are split into adjacent literals because a hex escape takes as many
    // hex digits as follow: "\xF64" would be read as one escape, not as the byte F6 and the
    // character 4. The bytes compared are 53 80 F6 34 and FC 31.
    if (extension == ".pic")
        return head.size() >= 9
            && (startsWith(head, 0, "oconv")
                || startsWith(head, 0,
                    "S\x80\xF6"
                    "4")
                || startsWith(head, 0, "PIC2")
                || startsWith(head, 0,
                    "\xFC"
                    "1"));
    // "II" is the byte-order mark that opens a little-endian TIFF.
    if (extension == ".skn")
        return startsWith(head, 0, "II");
    // Starts at offset 1 because a PNG file has the byte 0x89 before these letters.
    if (extension == ".smp")
        return startsWith(head, 1, "PNG");
    // "BM" opens a Windows bitmap.
    if (extension == ".sys")
        return startsWith(head, 0, "BM");
    if (extension == ".wwe")
        return startsWith(head, 0, "SCH");
    // The longest head that a test here asks for; knownImageHeadSize must not fall below it, or no
    // ".xif" file would be confirmed.
    if (extension == ".xif")
        return head.size() >= 80
            && (startsWith(head, 0, "XEROX DIFF") || startsWith(head, 8, "GIF"));
    // Reached by extensions outside contentTested, even ".jpg", so ask only after the verdict
    // NeedsContent.
    return false;
}

// Runs once the files are written, since it reads them from the disk. The list and the disk are
// changed together; folders left empty stay.
void dropUnconfirmedPictures(Extraction& extraction)
{
    std::erase_if(extraction.files, [](const fs::path& file) {
        const std::string name = file.filename().string();
        // NotKnown files stay as well: turning those away is left to the caller.
        if (isKnownImageName(name) != NameVerdict::NeedsContent)
            return false;
        // A file whose head cannot be read counts as unconfirmed and is removed.
        auto head = readFileHead(file, knownImageHeadSize);
        if (head && knownImageContent(name, *head))
            return false;
        std::error_code ignored;
        // The entry leaves the list even if the file cannot be removed.
        fs::remove(file, ignored);
        return true;
    });
}

} // namespace zel::archive
