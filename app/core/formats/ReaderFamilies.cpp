#include "core/formats/ReaderFamilies.h"

#include "core/formats/ExtensionTable.h"
#include "core/formats/FileHead.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zel::core {

namespace {

using F = ReaderFamily;

constexpr std::array viewer{F::Devil, F::ImageConverter, F::Misc, F::Gbm, F::AnimatedCursor};
constexpr std::array thumbnails{
    F::AnyToBmps, F::ImageConverter, F::Misc, F::Gbm, F::AnimatedCursor, F::Devil};
constexpr std::array printing{F::ImageConverter, F::Misc, F::Gbm};

// The extensions that the last steps of two tests take by their beginning.
// clang-format off
const std::array<std::string_view, 105> miscBeginnings{
    ".4pp",
    ".acorn",
    ".ab3",
    ".abm",
    ".aeh",
    ".albm",
    ".b3d",
    ".b16",
    ".bal",
    ".ban",
    ".bdf",
    ".bmz",
    ".brw",
    ".cache",
    ".cap",
    ".cfa",
    ".cmx",
    ".collage",
    ".cr2",
    ".crw",
    ".dc2",
    ".dcs",
    ".ecc",
    ".epa",
    ".fan",
    ".fbm",
    ".ff9",
    ".flr",
    ".flz",
    ".ftu",
    ".ftz",
    ".gf2",
    ".gro",
    ".hdr",
    ".ibg",
    ".imd",
    ".ipg",
    ".ivc",
    ".ivp",
    ".jbf",
    ".jsk",
    ".ksq",
    ".mbm",
    ".mdc",
    ".mic",
    ".mrw",
    ".msp",
    ".mtx",
    ".nef",
    ".nlm",
    ".obv",
    ".opn",
    ".orf",
    ".pef",
    ".pgc",
    ".pha",
    ".pig",
    ".pjs",
    ".pmx",
    ".ppg",
    ".pps",
    ".ppt",
    ".prc",
    ".prg",
    ".psf",
    ".pst",
    ".ptc",
    ".pvr",
    ".pzp",
    ".rad",
    ".raf",
    ".scx",
    ".scz",
    ".sdg",
    ".sem",
    ".shp",
    ".sig",
    ".ska",
    ".sna",
    ".srf",
    ".ssf",
    ".ssp",
    ".swf",
    ".tbs",
    ".tcf",
    ".tjp",
    ".tsk",
    ".ufo",
    ".vfs",
    ".vig",
    ".vix",
    ".x3f",
    ".xar",
    ".wb1",
    ".wbc",
    ".wbd",
    ".wbp",
    ".wbz",
    ".wlm",
    ".wsb",
    ".wsn",
    ".ypc",
    ".zbr",
    ".z80",
    ".zx",
};

const std::array<std::string_view, 94> converterBeginnings{
    ".411",
    ".a64",
    ".aas",
    ".af1",
    ".afl",
    ".ami",
    ".atk",
    ".bet",
    ".bfl",
    ".bfli",
    ".bfx",
    ".bin",
    ".bml",
    ".btpc",
    ".cdu",
    ".cel",
    ".cen",
    ".cmt",
    ".cmu",
    ".cwg",
    ".doo",
    ".drz",
    ".escp",
    ".f01",
    ".f96",
    ".fac",
    ".fax",
    ".fcp",
    ".ffl",
    ".fgs",
    ".fit",
    ".fits",
    ".fli",
    ".flp",
    ".flx",
    ".fp2",
    ".fpt",
    ".fts",
    ".fxd",
    ".fxo",
    ".fxr",
    ".fxs",
    ".gcd",
    ".gig",
    ".gih",
    ".gli",
    ".grb",
    ".gun",
    ".hbm",
    ".hed",
    ".him",
    ".hir",
    ".ifl",
    ".iph",
    ".ipt",
    ".ish",
    ".jet",
    ".jls",
    ".k25",
    ".kla",
    ".kmi",
    ".koa",
    ".lff",
    ".lmb",
    ".lss",
    ".mac",
    ".mda",
    ".mgr",
    ".mki",
    ".ml1",
    ".mon",
    ".mpi",
    ".ngg",
    ".nol",
    ".ocp",
    ".p64",
    ".pac",
    ".pi1",
    ".phs",
    ".pmg",
    ".pnt",
    ".psm",
    ".roq",
    ".rpm",
    ".sar",
    ".sci",
    ".spc",
    ".spu",
    ".tzx",
    ".vfx",
    ".vid",
    ".vpb",
    ".xfx",
    ".xwd",
};
// clang-format on

// One file's extension and, when a test asks, its first bytes. Bytes beyond the end read as zero.
class Probe
{
public:
    explicit Probe(const std::filesystem::path& path)
        : path_(path)
        , extension_(lowerAscii(extensionOf(path.native())))
    {
    }

    const std::string& extension() const { return extension_; }
    bool begins(std::string_view prefix) const { return extension_.starts_with(prefix); }
    bool beginsAny(std::span<const std::string_view> prefixes) const
    {
        return std::ranges::any_of(prefixes, [&](std::string_view p) { return begins(p); });
    }
    const FileHead& head() const
    {
        if (!head_)
            head_ = FileHead::read(path_);
        return *head_;
    }
    bool opened() const { return head().opened(); }
    std::uint8_t byte(size_t position) const { return head().orZero(position); }
    bool bytes(size_t position, std::initializer_list<int> values) const
    {
        for (const int value : values)
            if (byte(position++) != value)
                return false;
        return true;
    }

private:
    const std::filesystem::path& path_;
    std::string extension_;
    mutable std::optional<FileHead> head_;
};

bool isAnimatedCursor(const Probe& p)
{
    return p.begins(".ani");
}

bool isDevil(const Probe& p)
{
    static constexpr std::array<std::string_view, 5> beginnings{
        ".dds", ".lif", ".mdl", ".pxr", ".wal"};
    return p.beginsAny(beginnings);
}

bool isGbm(const Probe& p)
{
    const FileHead& h = p.head();
    if (p.begins(".img"))
        return h.opened() && (h.holds("XIMG", 512) || p.bytes(0, {0x00, 0x01}));
    if (p.begins(".iff"))
        return h.opened() && !p.bytes(0, {'I', 'F', 'F'}) && !h.holds("PBM", 54);
    if (p.begins(".bbm"))
        return h.opened() && !h.holds("PBM", 512);
    static constexpr std::array<std::string_view, 17> beginnings{".bga", ".blk", ".cvp", ".gem",
        ".ham", ".iax", ".kps", ".lbm", ".neo", ".pc1", ".pc3", ".pi2", ".pi3", ".pln", ".pse",
        ".spr", ".vga"};
    return p.beginsAny(beginnings);
}

bool isAnyToBmps(const Probe& p)
{
    if (p.extension() == ".r8")
        return true;
    if (p.begins(".ace"))
        return p.opened() && p.bytes(0, {0x53, 0x49, 0x4D, 0x49, 0x53, 0x41});
    if (p.begins(".pat")) {
        if (!p.opened())
            return false;
        return !(p.bytes(0, {'B', 'M'}) || p.bytes(20, {0x47, 0x50}) || p.bytes(0, {0x52, 0x49})
            || p.bytes(0, {0x50, 0x43}) || p.bytes(0, {0x0C, 0x04}));
    }
    static constexpr std::array<std::string_view, 9> beginnings{
        ".0af", ".1af", ".2af", ".3af", ".4af", ".5af", ".6af", ".7af", ".oav"};
    return p.beginsAny(beginnings);
}

std::optional<bool> miscByContent(const Probe& p)
{
    const FileHead& h = p.head();
    if (p.begins(".cmp"))
        return h.opened() && !h.holds("JFIF", 256);
    if (p.begins(".db"))
        return h.holdsAnywhere("JFIF");
    if (p.begins(".bmf"))
        return h.holds("CorelBMF", 256);
    if (p.begins(".dir"))
        return h.opened() && p.bytes(0, {0x4D, 0x4D});
    if (p.begins(".otb"))
        return h.opened() && p.bytes(1, {0x54, 0x30});
    if (p.begins(".pic")) {
        if (!h.opened() || h.holds("JFIF", 2048) || h.holds("PIC", 2048))
            return false;
        if (p.bytes(0, {0x00, 0xFF}))
            return true;
        return std::nullopt; // the later steps give no for it
    }
    if (p.begins(".pat"))
        return h.opened() && p.bytes(20, {0x47, 0x50});
    if (p.begins(".elm"))
        return h.opened() && p.byte(0) == 0x33 && p.byte(2) == 0x30 && p.byte(4) == 0x32;
    if (p.begins(".pmd"))
        return h.begins("cmid", true);
    if (p.begins(".iff"))
        return h.opened() && p.bytes(0, {'I', 'F', 'F'});
    if (p.begins(".cat"))
        return h.opened() && !p.bytes(0, {0x48, 0x43, 0x41}) && h.holdsAnywhere("JFIF");
    if (p.begins(".3ds"))
        return h.begins("[*3DFTPSkin", true);
    if (p.begins(".tap"))
        return h.opened() && p.bytes(0, {0x16, 0x4D});
    if (p.begins(".tmb"))
        return h.opened() && p.byte(0) != 0x42;
    if (p.begins(".dcr"))
        return h.opened() && p.byte(0) != 0x4D && p.byte(1) == 0x4D;
    return std::nullopt;
}

bool isMisc(const Probe& p)
{
    if (p.extension() == ".icns" || p.extension() == ".ui")
        return true;
    if (p.extension() == ".img") {
        const FileHead& h = p.head();
        if (!h.opened() || h.holds("XIMG", 55) || p.bytes(0, {0x00, 0x01}))
            return false;
        if (p.bytes(0, {'B', 'M'}))
            return true;
        if (p.byte(1) == 0x48)
            return false;
        return p.byte(5) >= 1 && p.byte(5) <= 3;
    }
    if (const auto decided = miscByContent(p))
        return *decided;
    if (p.begins(".pic"))
        return false;
    return p.extension() == ".sp" || p.extension() == ".ts" || p.beginsAny(miscBeginnings);
}

std::optional<bool> converterByContent(const Probe& p)
{
    const FileHead& h = p.head();
    if (p.begins(".art"))
        return h.opened() && (h.size() == 32512 || p.bytes(0, {0x00, 0x20}));
    if (p.begins(".efx"))
        return h.opened() && (h.size() == 32512 || p.bytes(0, {0x49, 0x49}));
    if (p.begins(".gro"))
        return h.holds("GROB", 50);
    if (p.begins(".gbr"))
        return h.holds("GIMP", 256);
    if (p.begins(".hpi"))
        return h.opened() && !h.holds("JFIF", 256);
    if (p.begins(".pic")) {
        if (!h.opened() || h.holds("JFIF", 2048))
            return false;
        if (p.bytes(0, {0x53, 0x80, 0xF6, 0x34}) || h.holds("PNTGMPNT", 256))
            return true;
        if (p.byte(0) == 0x34)
            return p.byte(1) == 0x12;
        return p.bytes(0, {'P', 'I', 'C'}) && (p.byte(3) == 0x7F || p.byte(3) == 0xDC);
    }
    if (p.begins(".pix"))
        return h.begins("VORT");
    if (p.begins(".scr"))
        return h.opened() && h.size() == 6912;
    if (p.begins(".vic"))
        return h.opened() && h.size() == 5122;
    if (p.begins(".mag"))
        return h.opened() && !p.bytes(0, {0x57, 0x54, 0x49});
    if (p.begins(".pfm"))
        return h.begins("Pf");
    if (p.begins(".001") || p.begins(".wfx"))
        return h.opened() && !p.bytes(0, {0x49, 0x49}) && !h.holds("WORLDPORT", 512);
    if (p.begins(".bbm") || p.begins(".iff"))
        return h.holds("PBM", 512);
    return std::nullopt;
}

bool isImageConverter(const Probe& p)
{
    const std::string& extension = p.extension();
    if (extension.size() == 6)
        return extension == ".ljpeg";
    if (extension.size() == 5) {
        if (extension == ".icon")
            return p.opened() && !p.bytes(0, {0x01, 0xDA});
        if (extension == ".ifli" || extension == ".ljpg")
            return true;
    }
    if (p.begins(".ico"))
        return p.opened() && p.bytes(0, {0x2F, 0x2A});
    if (p.begins(".tap"))
        return p.opened() && p.bytes(0, {0x13, 0x00});
    if (extension.size() == 3) {
        static constexpr std::array<std::string_view, 9> short3{
            ".16", ".48", ".bp", ".bs", ".dd", ".gb", ".gl", ".pg", ".pi"};
        if (std::ranges::find(short3, extension) != short3.end())
            return true;
    }
    if (const auto decided = converterByContent(p))
        return *decided;
    // TRS-80 pictures are ".hr" exactly; ".hrz" and ".hru" belong to other formats.
    return extension == ".hr" || p.beginsAny(converterBeginnings);
}

} // namespace

std::span<const ReaderFamily> viewerOrder()
{
    return viewer;
}

std::span<const ReaderFamily> thumbnailOrder()
{
    return thumbnails;
}

std::span<const ReaderFamily> printOrder()
{
    return printing;
}

namespace {

bool reads(ReaderFamily family, const Probe& probe)
{
    switch (family) {
    case F::AnimatedCursor:
        return isAnimatedCursor(probe);
    case F::Gbm:
        return isGbm(probe);
    case F::Devil:
        return isDevil(probe);
    case F::Misc:
        return isMisc(probe);
    case F::AnyToBmps:
        return isAnyToBmps(probe);
    case F::ImageConverter:
        return isImageConverter(probe);
    case F::None:
        break;
    }
    return false;
}

} // namespace

bool readsFile(ReaderFamily family, const std::filesystem::path& path)
{
    return reads(family, Probe(path));
}

ReaderFamily readerFamily(const std::filesystem::path& path, std::span<const ReaderFamily> order)
{
    const Probe probe(path);
    for (const ReaderFamily family : order)
        if (reads(family, probe))
            return family;
    return F::None;
}

} // namespace zel::core
