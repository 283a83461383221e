/*
 * Looks up which ImageMagick coder should read a source, from its extension and sometimes from its
 * first bytes. The knowledge sits in one constant table; sourceCoder walks it from the top, lets
 * matches compare the extension with the row's key, and lets holds test the content where the row
 * asks for it. A row answers with one coder when its test holds and with another when it fails.
 * Since the first matching row decides, the order of the table is part of its meaning. The lookup
 * keeps no state between calls.
 */
#include "convert/SourceCoders.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zel::convert {

namespace {

// How a key is compared with the extension. A Prefix key also takes every longer extension that
// begins with it, so a row for such an extension has to stand above it. A row below would never be
// reached, unless the upper row passes on to a later row of its own key.
enum class Match
{
    // For example, the key ".mif" takes both ".mif" and ".miff".
    Prefix, // the extension begins with the key (".tif" takes ".tiff")
    Exact, // the extension is the key
};

// What has to be true of the first bytes for a row to give its `coder` and not its `otherwise`. A
// new value needs its case in holds, which answers false for a value it does not list.
enum class Test
{
    // The content is not looked at, so `otherwise` has no effect in such a row and is left empty.
    None, // the first coder always
    StartsWith, // the file begins with `pattern`
    // The whole pattern must lie inside the window: "BIF" within 5 bytes may begin at offset 0, 1
    // or 2, but not at 3.
    Contains, // `pattern` stands within the first `within` bytes
};

// A row holds only views of string literals, which live as long as the program, so it owns nothing
// and the table can be constexpr. A row built from a temporary string would be left with dangling
// views.
struct Row
{
    // Lower case with its dot, as the caller must pass the extension too: the comparison is exact
    // about case, and ".BMP" would match no row.
    std::string_view extension;
    Match match;
    Test test;
    // Raw bytes, not text. The sv suffix keeps the full length of the literal: "M\0"sv is two
    // bytes long, while a view made from the plain literal would end before the NUL and test for
    // "M" alone.
    std::string_view pattern;
    // Read by Test::Contains alone; the other rows carry 0. The caller must hand over at least
    // this many first bytes for the whole window to be searched, and the widest one in the table
    // is 5000, for ".efx".
    size_t within;
    std::string_view coder; // when the test holds (or there is none)
    // An empty value also lets a later row with the same key have its turn, as the first of the
    // two ".ttf" rows does. Only when there is no such row does the content decide.
    std::string_view otherwise; // when it fails; "" lets the content decide
};

using namespace std::string_view_literals;

// One row a key, in the order in which they are tried; the first match wins.
constexpr std::array rows{
    // Slow-scan television: 256 by 240 pixels of three samples, six bits each in a byte, which
    // ImageMagick's own coder scales to full range (read as bytes they are four times too dark).
    Row{".hrz", Match::Prefix, Test::None, ""sv, 0, "HRZ", ""},
    Row{".bsg", Match::Prefix, Test::None, ""sv, 0, "ART", ""},
    Row{".pcp", Match::Prefix, Test::None, ""sv, 0, "ART", ""},
    Row{".pm", Match::Exact, Test::None, ""sv, 0, "PICON", ""},
    Row{".bmp", Match::Prefix, Test::StartsWith, "\x0f\x0f"sv, 0, "PPM", ""},
    Row{".jbg", Match::Prefix, Test::None, ""sv, 0, "JBIG", ""},
    Row{".pic", Match::Prefix, Test::None, ""sv, 0, "JPEG", ""},
    Row{".wps", Match::Exact, Test::None, ""sv, 0, "JPEG", ""},
    Row{".mgg", Match::Prefix, Test::None, ""sv, 0, "GIF", ""},
    Row{".apm", Match::Prefix, Test::None, ""sv, 0, "WMF", ""},
    Row{".car", Match::Prefix, Test::None, ""sv, 0, "PNG", ""},
    Row{".psi", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".bif", Match::Prefix, Test::Contains, "BIF"sv, 5, "RGB", "JPEG"},
    Row{".avs", Match::Prefix, Test::Contains, "PNG"sv, 128, "PNG", "AVS"},
    Row{".skn", Match::Prefix, Test::StartsWith, "VTI"sv, 0, "JPEG", "PNG"},
    Row{".bpx", Match::Prefix, Test::None, ""sv, 0, "TGA", ""},
    Row{".afi", Match::Prefix, Test::None, ""sv, 0, "TGA", ""},
    Row{".win", Match::Prefix, Test::None, ""sv, 0, "TGA", ""},
    Row{".vst", Match::Prefix, Test::None, ""sv, 0, "TGA", ""},
    Row{".exf", Match::Prefix, Test::StartsWith, "\xff\xd8"sv, 0, "JPEG", "TIFF"},
    Row{".pho", Match::Prefix, Test::StartsWith, "BM"sv, 0, "BMP", "JPEG"},
    Row{".arf", Match::Prefix, Test::None, ""sv, 0, "FITS", ""},
    Row{".fcx", Match::Prefix, Test::None, ""sv, 0, "PCX", ""},
    Row{".msk", Match::Prefix, Test::None, ""sv, 0, "PCX", ""},
    Row{".bmg", Match::Prefix, Test::None, ""sv, 0, "PCX", ""},
    Row{".dna", Match::Prefix, Test::None, ""sv, 0, "JPEG", ""},
    Row{".frm", Match::Prefix, Test::None, ""sv, 0, "JPEG", ""},
    Row{".jff", Match::Prefix, Test::None, ""sv, 0, "JPEG", ""},
    Row{".jps", Match::Prefix, Test::None, ""sv, 0, "JPEG", ""},
    Row{".mph", Match::Prefix, Test::None, ""sv, 0, "JPEG", ""},
    Row{".nib", Match::Prefix, Test::None, ""sv, 0, "JPEG", ""},
    Row{".psy", Match::Prefix, Test::None, ""sv, 0, "JPEG", ""},
    Row{".pxa", Match::Prefix, Test::None, ""sv, 0, "JPEG", ""},
    Row{".spf", Match::Prefix, Test::None, ""sv, 0, "JPEG", ""},
    Row{".stk", Match::Prefix, Test::None, ""sv, 0, "JPEG", ""},
    Row{".til", Match::Prefix, Test::None, ""sv, 0, "JPEG", ""},
    Row{".xp0", Match::Prefix, Test::None, ""sv, 0, "JPEG", ""},
    // A .mif that is not TIFF is ImageMagick's own MIFF.
    Row{".mif", Match::Prefix, Test::StartsWith, "II"sv, 0, "TIFF", "MIFF"},
    Row{".thm", Match::Prefix, Test::StartsWith, "BM"sv, 0, "BMP", "JPEG"},
    Row{".ch", Match::Exact, Test::None, ""sv, 0, "SCT", ""},
    Row{".pix", Match::Prefix, Test::StartsWith, "\x59\xa6"sv, 0, "SUN", "PIX"},
    Row{".efx", Match::Prefix, Test::Contains, "JFIF"sv, 5000, "JPEG", "TIFF"},
    Row{".amc", Match::Prefix, Test::None, ""sv, 0, "TIFF", ""},
    Row{".cch", Match::Prefix, Test::None, ""sv, 0, "TIFF", ""},
    Row{".cfp", Match::Prefix, Test::None, ""sv, 0, "TIFF", ""},
    Row{".ef3", Match::Prefix, Test::None, ""sv, 0, "TIFF", ""},
    Row{".fmf", Match::Prefix, Test::None, ""sv, 0, "TIFF", ""},
    Row{".ftf", Match::Prefix, Test::None, ""sv, 0, "TIFF", ""},
    Row{".g3f", Match::Prefix, Test::None, ""sv, 0, "TIFF", ""},
    Row{".g3n", Match::Prefix, Test::None, ""sv, 0, "TIFF", ""},
    Row{".g3s", Match::Prefix, Test::None, ""sv, 0, "TIFF", ""},
    Row{".gam", Match::Prefix, Test::None, ""sv, 0, "TIFF", ""},
    Row{".gmf", Match::Prefix, Test::None, ""sv, 0, "TIFF", ""},
    Row{".gp3", Match::Prefix, Test::None, ""sv, 0, "TIFF", ""},
    Row{".kdc", Match::Prefix, Test::None, ""sv, 0, "TIFF", ""},
    Row{".lsm", Match::Prefix, Test::None, ""sv, 0, "TIFF", ""},
    Row{".mpt", Match::Prefix, Test::None, ""sv, 0, "TIFF", ""},
    Row{".stw", Match::Prefix, Test::None, ""sv, 0, "TIFF", ""},
    Row{".uni", Match::Prefix, Test::None, ""sv, 0, "TIFF", ""},
    Row{".g4", Match::Exact, Test::StartsWith, "II"sv, 0, "TIFF", ""},
    Row{".als", Match::Prefix, Test::None, ""sv, 0, "PIX", ""},
    Row{".001", Match::Prefix, Test::StartsWith, "II"sv, 0, "TIFF", ""},
    Row{".npm", Match::Prefix, Test::None, ""sv, 0, "PNG", ""},
    Row{".pts", Match::Prefix, Test::None, ""sv, 0, "PSD", ""},
    Row{".csl", Match::Exact, Test::Contains, "BM"sv, 4000, "BMP", "DIB"},
    Row{".des", Match::Exact, Test::Contains, "BM"sv, 4000, "BMP", "DIB"},
    Row{".cdr", Match::Prefix, Test::Contains, "BM"sv, 4000, "BMP", "DIB"},
    Row{".pat", Match::Prefix, Test::Contains, "BM"sv, 4000, "BMP", "DIB"},
    Row{".dat", Match::Prefix, Test::Contains, "JFIF"sv, 512, "JPEG", "BMP"},
    Row{".ace", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".2bp", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".2d", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".ask", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".bm0", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".bm1", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".bmc", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".bmt", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".bmx", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".bum", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".csk", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".dmp", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".fcs", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".hgr", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".i6i", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".ncy", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".ptr", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".skb", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".stm", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".tex", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".thb", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".thu", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".tjs", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".upi", Match::Prefix, Test::None, ""sv, 0, "BMP", ""},
    Row{".ct", Match::Prefix, Test::None, ""sv, 0, "SCT", ""},
    Row{".ttf", Match::Prefix, Test::StartsWith, "MM"sv, 0, "TIFF", ""},
    Row{".ttf", Match::Prefix, Test::StartsWith, "II"sv, 0, "TIFF", "TTF"},
    Row{".j2k", Match::Prefix, Test::None, ""sv, 0, "JP2", ""},
    Row{".utx", Match::Prefix, Test::None, ""sv, 0, "PNG", ""},
    Row{".qt", Match::Exact, Test::None, ""sv, 0, "PNG", ""},
    Row{".301", Match::Prefix, Test::None, ""sv, 0, "FAX", ""},
    Row{".brk", Match::Prefix, Test::None, ""sv, 0, "FAX", ""},
    Row{".brt", Match::Prefix, Test::None, ""sv, 0, "FAX", ""},
    Row{".ezf", Match::Prefix, Test::None, ""sv, 0, "FAX", ""},
    Row{".ica", Match::Prefix, Test::None, ""sv, 0, "FAX", ""},
    Row{".wpf", Match::Prefix, Test::None, ""sv, 0, "FAX", ""},
    Row{".cdt", Match::Prefix, Test::None, ""sv, 0, "PCX", ""},
    Row{".st", Match::Exact, Test::None, ""sv, 0, "PCX", ""},
    Row{".img", Match::Prefix, Test::StartsWith, "M\0"sv, 0, "PCX", "PIX"},
    // Windows bitmaps under the names of paint programs.
    Row{".bga", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".vga", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".640", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".800", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".bkg", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".cfx", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".cfy", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".dta", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".mkh", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".pok", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".rif", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".rl4", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".rl8", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".sav", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".sbj", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".std", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".stp", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".tbn", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    Row{".wzl", Match::Exact, Test::None, ""sv, 0, "BMP", ""},
    // Bitmaps that may lack their file header, as ".csl" above.
    Row{".atp", Match::Exact, Test::Contains, "BM"sv, 4000, "BMP", "DIB"},
    Row{".clk", Match::Exact, Test::Contains, "BM"sv, 4000, "BMP", "DIB"},
    Row{".dft", Match::Exact, Test::Contains, "BM"sv, 4000, "BMP", "DIB"},
    Row{".mix", Match::Exact, Test::Contains, "BM"sv, 4000, "BMP", "DIB"},
    // Other common formats under the names of the programs that wrote them.
    Row{".bpr", Match::Exact, Test::None, ""sv, 0, "GIF", ""},
    Row{".gnm", Match::Exact, Test::None, ""sv, 0, "GIF", ""},
    Row{".crd", Match::Exact, Test::None, ""sv, 0, "JPEG", ""},
    Row{".dmt", Match::Exact, Test::None, ""sv, 0, "JPEG", ""},
    Row{".fh11", Match::Exact, Test::None, ""sv, 0, "JPEG", ""},
    Row{".jfi", Match::Exact, Test::None, ""sv, 0, "JPEG", ""},
    Row{".sda", Match::Exact, Test::None, ""sv, 0, "JPEG", ""},
    Row{".tifx", Match::Exact, Test::None, ""sv, 0, "JPEG", ""},
    Row{".tl", Match::Exact, Test::None, ""sv, 0, "JPEG", ""},
    Row{".zif", Match::Exact, Test::None, ""sv, 0, "JPEG", ""},
    Row{".zpg", Match::Exact, Test::None, ""sv, 0, "JPEG", ""},
    Row{".fpr", Match::Exact, Test::None, ""sv, 0, "PNG", ""},
    Row{".opf", Match::Exact, Test::None, ""sv, 0, "PNG", ""},
    Row{".cov", Match::Exact, Test::None, ""sv, 0, "PSD", ""},
    Row{".e4e", Match::Exact, Test::None, ""sv, 0, "PSD", ""},
    Row{".org", Match::Exact, Test::None, ""sv, 0, "PSD", ""},
    Row{".pdd", Match::Exact, Test::None, ""sv, 0, "PSD", ""},
    Row{".iris", Match::Exact, Test::None, ""sv, 0, "SGI", ""},
    Row{".rs", Match::Exact, Test::None, ""sv, 0, "SUN", ""},
    Row{".eif", Match::Exact, Test::None, ""sv, 0, "TIFF", ""},
    Row{".ond", Match::Exact, Test::None, ""sv, 0, "TIFF", ""},
    Row{".bm", Match::Exact, Test::None, ""sv, 0, "XBM", ""},
    Row{".x11", Match::Exact, Test::None, ""sv, 0, "XWD", ""},
    Row{".pxm", Match::Exact, Test::None, ""sv, 0, "PNM", ""},
    Row{".rpbm", Match::Exact, Test::None, ""sv, 0, "PNM", ""},
    Row{".rpgm", Match::Exact, Test::None, ""sv, 0, "PNM", ""},
    Row{".rpnm", Match::Exact, Test::None, ""sv, 0, "PNM", ""},
    Row{".rppm", Match::Exact, Test::None, ""sv, 0, "PNM", ""},
    Row{".pcj", Match::Exact, Test::None, ""sv, 0, "PCX", ""},
    Row{".tpi", Match::Exact, Test::None, ""sv, 0, "TGA", ""},
    Row{".jpx", Match::Exact, Test::None, ""sv, 0, "JP2", ""},
    Row{".v", Match::Exact, Test::None, ""sv, 0, "VIPS", ""},
    Row{".vif", Match::Exact, Test::None, ""sv, 0, "VIFF", ""},
    // ImageMagick's "X" is the screen; a file named .x is an AVS picture.
    Row{".x", Match::Exact, Test::None, ""sv, 0, "AVS", ""},
};

// Compares the extension alone; the content is tested later by holds. Every key begins with a dot,
// so a source without an extension (an empty view) matches no row.
bool matches(const Row& row, std::string_view extension)
{
    // Exact leaves longer extensions to the rows below. As a prefix, ".st" would take ".std" and
    // ".stp", whose own rows stand further down, and would name PCX where they name BMP.
    if (row.match == Match::Exact)
        return extension == row.extension;
    // An extension shorter than the key does not match: ".mi" is not taken by ".mif".
    return extension.starts_with(row.extension);
}

// Tests the first bytes of the source against the row. Its answer depends on the arguments alone,
// so sourceCoder may ask twice for the same row and get the same result.
bool holds(const Row& row, Bytes head)
{
    // The bytes are viewed as characters and not copied; the view is used only during this call,
    // while the caller's buffer stands.
    const auto* bytes = reinterpret_cast<const char*>(head.data());
    // The length is given, so a NUL among the first bytes does not end the view. Binary headers
    // often hold one, and the "M\0" pattern of ".img" looks for one.
    const std::string_view text(bytes, head.size());
    switch (row.test) {
    case Test::None:
        return true;
    case Test::StartsWith:
        // A head shorter than the pattern, or an empty one, fails the test and sends the row to
        // its `otherwise`.
        return text.starts_with(row.pattern);
    case Test::Contains:
        // substr cuts the window to what there is, so a head shorter than `within` is searched
        // whole and causes no error. The search stops at the window's end even when the head is
        // longer, because a short pattern such as "BM" can turn up by chance in the data further
        // on.
        return text.substr(0, row.within).find(row.pattern) != std::string_view::npos;
    }
    // The cases above return for each test of the enumeration; this line only answers for a value
    // outside it.
    return false;
}

} // namespace

// There are three kinds of answer: a coder by name; matched with an empty coder, where the table
// knows the extension but leaves the choice to the content; and not matched at all. Callers must
// look at `matched` to tell the last two apart.
SourceCoder sourceCoder(std::string_view extension, Bytes head)
{
    // The row must be taken by reference: the search for a later row below starts at &row + 1,
    // which is the next table entry only while `row` is the entry itself and not a copy.
    for (const Row& row : rows) {
        if (!matches(row, extension))
            continue;
        // Two rows of one extension: the first whose test holds wins, the last gives the rest.
        if (!holds(row, head) && row.otherwise.empty()) {
            // Compares key with key, not key with extension, so only a row written as a
            // continuation of this one counts. A ".ttf" file that begins with "II" fails the "MM"
            // row, finds the second ".ttf" row here and gets TIFF from it; one that begins with
            // neither gets "TTF" there.
            const bool later = std::any_of(&row + 1, rows.end(),
                [&](const Row& next) { return next.extension == row.extension; });
            // Without a later row the loop does not go on. A ".g4" file that does not begin with
            // "II" ends here with an empty coder, and no other row is tried.
            if (later)
                continue;
        }
        SourceCoder result;
        // Set even when the coder stays empty, since the extension was found in the table.
        result.matched = true;
        // The result owns its text, so it does not depend on the table's views.
        result.coder = std::string(holds(row, head) ? row.coder : row.otherwise);
        return result;
    }
    // No key took the extension: the coder is empty and `matched` is false.
    return {};
}

} // namespace zel::convert
