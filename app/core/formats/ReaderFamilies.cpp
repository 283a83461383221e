/*
 * Decides whether a reader family accepts a file. readsFile builds one Probe per call and hands it
 * to the family's test, which looks at the lower-case extension and asks the Probe for bytes. For
 * Misc, miscByContent answers yes, no or nothing, and only when it gives nothing do the plain
 * extension lists decide. The order of the tests matters, because many extensions are matched by
 * their beginning.
 */
#include "core/formats/ReaderFamilies.h"

#include "core/formats/ExtensionTable.h"
#include "core/formats/FileHead.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zel::core {

namespace {

using F = ReaderFamily;

// The extensions that the last step of the reader of many uncommon pictures takes by their
// beginning.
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

// clang-format on

// One file's extension and, when a test asks, its first bytes. Bytes beyond the end read as zero.
class Probe
{
public:
    // Keeps only a reference to the path for the later read, so the path must outlive the Probe.
    // In readsFile both last for the one call.
    explicit Probe(const std::filesystem::path& path)
        : path_(path)
        , extension_(lowerAscii(extensionOf(path.native())))
    {
    }

    const std::string& extension() const { return extension_; }
    bool begins(std::string_view prefix) const { return extension_.starts_with(prefix); }
    bool beginsAny(std::span<const std::string_view> prefixes) const
    {
        // An empty prefix would match every extension. The size written for miscBeginnings must
        // therefore equal the number of its entries: a spare slot would be an empty view, and
        // isMisc would accept whatever reaches the list.
        return std::ranges::any_of(prefixes, [&](std::string_view p) { return begins(p); });
    }
    const FileHead& head() const
    {
        // head_ is mutable so that const tests can fill it on first use; later questions reuse the
        // same bytes.
        if (!head_)
            head_ = FileHead::read(path_);
        return *head_;
    }
    std::uint8_t byte(size_t position) const { return head().orZero(position); }
    bool bytes(size_t position, std::initializer_list<int> values) const
    {
        // A position past the end gives zero, so an expected zero can also match a file that is
        // too short.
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

// An empty result means that no test here settled the file, and isMisc goes on to its lists. A set
// value is final, false included.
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
        return std::nullopt; // the later steps answer no for it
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
    // opened() is needed because the test asks for a byte that differs: a missing byte reads as
    // zero, which is not 0x42.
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
    // Compared whole and settled inside this block, so ".img" never reaches the lists below.
    if (p.extension() == ".img") {
        const FileHead& h = p.head();
        if (!h.opened() || h.holds("XIMG", 55) || p.bytes(0, {0x00, 0x01}))
            return false;
        if (p.bytes(0, {'B', 'M'}))
            return true;
        if (p.byte(1) == 0x48)
            return false;
        // The last word after the marks above: 2 in byte 5 is accepted, 0 or 4 is not.
        return p.byte(5) >= 1 && p.byte(5) <= 3;
    }
    if (const auto decided = miscByContent(p))
        return *decided;
    if (p.begins(".pic"))
        return false;
    // A beginning takes longer extensions along: ".ppt" accepts ".pptx" too. ".sp" and ".ts" are
    // compared whole, so ".tsv" is not accepted.
    return p.extension() == ".sp" || p.extension() == ".ts" || p.beginsAny(miscBeginnings);
}

} // namespace

bool readsFile(ReaderFamily family, const std::filesystem::path& path)
{
    const Probe probe(path);
    switch (family) {
    case F::AnimatedCursor:
        return isAnimatedCursor(probe);
    case F::Misc:
        return isMisc(probe);
    }
    // Reached only for a value outside the enumeration.
    return false;
}

} // namespace zel::core
