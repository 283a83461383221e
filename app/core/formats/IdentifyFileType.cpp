// The FormatNumber of a source: the extension table, and the rules of the extensions that it
// leaves open.
#include "core/formats/ExtensionTable.h"
#include "core/formats/IdentifyFacts.h"

#include <unordered_map>

namespace zel::core {

using detail::Facts;

namespace {

using N = FormatNumber;

// Gives a value that has no name its type. The enumeration has a fixed 32-bit underlying type, so
// the cast is defined for values that no enumerator lists, such as 526.
constexpr N number(int value)
{
    return N(value);
}

// A file that cannot be read, that is shorter than the bytes its rule judges, or that fails its
// test is not identified.
using NumberRule = N (*)(const Facts&);

// The rule reads `bytes`, all of which it needs.
bool reads(const FileHead& head, size_t bytes)
{
    // False for an unopened file as well as for a short one, so a rule that starts here needs no
    // opened() test. A rule that tests opened() alone lets an empty file through to its default
    // number.
    return head.holdsBytes(bytes);
}

// Built at the first call and then shared unchanged. The keys view string literals, which last as
// long as the program, and the lambdas capture nothing, which lets them convert to plain function
// pointers. Keys are lower case with their dot, since the lookup is exact. Give an extension one
// entry: the map keeps a single one per key and drops another silently.
const std::unordered_map<std::string_view, NumberRule>& numberRules()
{
    static const std::unordered_map<std::string_view, NumberRule> rules{
        // By category.
        {".gig",
            [](const Facts& f) { return f.category == Category::Audio ? N::Wav : number(526); }},
        {".sdx",
            [](const Facts& f) { return f.category == Category::Audio ? number(29) : N::Unknown; }},
        {".xi",
            [](const Facts& f) { return f.category == Category::Audio ? number(29) : N::Unknown; }},
        {".txt",
            [](const Facts& f) {
                // Decided without touching the file, so a text file that cannot be opened still
                // gets a number here.
                return f.category == Category::Images ? N::ImageText : N::PlainText;
            }},
        // By content.
        {".001",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                // Bytes beyond those read match nothing, so an empty or one-byte file gets 580,
                // not Unknown.
                return h.is(0, {0x49, 0x49}) ? N::Tiff : number(580);
            }},
        {".3ds",
            [](const Facts& f) {
                // Needs no test for an unopened or short file: a text that does not fit the bytes
                // read fails to match, and the answer is Unknown either way.
                return f.head().begins("[*3DFTPSkin", true) ? number(623) : N::Unknown;
            }},
        {".ace",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                if (h.is(0, {0x59, 0xA6}))
                    return number(665);
                return h.is(0, {0x53, 0x49, 0x4D, 0x49}) ? number(722) : number(349);
            }},
        {".afx",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                // The four bytes are RIFF in capitals, compared exactly, unlike the letter-folding
                // test of .cdr. The value 532 has the name AfxFilm.
                return h.is(0, {0x52, 0x49, 0x46, 0x46}) ? number(532) : number(486);
            }},
        {".ani",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 4))
                    return N::Unknown;
                return h.begins("FORM", true) ? number(266) : N::AnimatedCursor;
            }},
        {".art",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 4))
                    return N::Unknown;
                // The size is that of the whole file, so 32512 can match although a head holds at
                // most 5000 bytes. A file of this size gets 58 whatever its bytes are.
                if (h.size() == 32512)
                    return number(58);
                if (h.is(0, {0x00}) && h.is(1, {0x60}))
                    return number(316);
                if (h.is(0, {0x00}) && h.is(1, {0x20}))
                    return number(380);
                // Reached only when the second byte is neither 0x60 nor 0x20. The bytes 00 20 60
                // therefore give 380 from the test above, while 00 01 60 give 316 here.
                if (h.is(0, {0x00}) && h.is(2, {0x60}))
                    return number(316);
                return N::Unknown;
            }},
        {".asc",
            [](const Facts& f) {
                const FileHead& h = f.head();
                return reads(h, 5) && h.begins("ncols", true) ? number(609) : N::Unknown;
            }},
        {".asf",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 3))
                    return N::Unknown;
                return h.begins("SCH", true) ? number(8) : N::Asf;
            }},
        {".bbm",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                // The 54 counts starting places, 0 to 53, so PBM may end at byte 55. The search
                // respects case, and a file too short to hold the text gets 245.
                return h.holds("PBM", 54) ? number(579) : number(245);
            }},
        {".bif",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                return h.is(0, {0x42, 0x49, 0x46}) ? number(30) : number(341);
            }},
        {".bin",
            [](const Facts& f) {
                const FileHead& h = f.head();
                // The minimum applies to all three tests, though the furthest one, TIFF from byte
                // 41, ends at byte 44. A 50-byte file is Unknown even when it starts with 0x47.
                if (!reads(h, 64))
                    return N::Unknown;
                if (h.is(0, {0x47}))
                    return number(224);
                if (h.is(0, {0x49, 0x4C}))
                    return number(264);
                return h.is(41, {0x54, 0x49, 0x46, 0x46}) ? number(95) : N::Unknown;
            }},
        {".bmf",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                return h.holds("CorelBMF", 512) ? number(221) : number(731);
            }},
        // Only the two bytes tested are needed: a small valid bitmap is not refused.
        {".bmp",
            [](const Facts& f) {
                const FileHead& h = f.head();
                // BM starts a Windows bitmap. An unopened or empty file fails both comparisons and
                // comes out as Unknown without a test of its own.
                if (h.is(0, {0x42, 0x4D}))
                    return N::Bmp;
                return h.is(0, {0x0F, 0x0F}) ? N::PpmInBmp : N::Unknown;
            }},
        {".cam",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 1024))
                    return N::Unknown;
                // JFIF has to stand at exactly byte 60 or byte 76; elsewhere it does not count.
                if (h.spells(60, "JFIF"))
                    return number(188);
                return h.spells(76, "JFIF") ? number(527) : N::Unknown;
            }},
        {".cat",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 4))
                    return N::Unknown;
                if (h.is(0, {0x38, 0x00}))
                    return number(665);
                return h.is(0, {0x49, 0x49}) ? number(681) : number(386);
            }},
        {".cdr",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 4))
                    return N::Unknown;
                return h.begins("RIFF", true) ? number(205) : number(13);
            }},
        {".cmp",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                // JFIF is the text in a common JPEG header. It may start at any of the first 512
                // bytes, so a picture behind a short header of another kind is recognised too.
                return h.holds("JFIF", 512) ? N::Jpeg : number(342);
            }},
        {".dat",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 2))
                    return N::Unknown;
                // The tests of the opening bytes come before the searches: a file that begins with
                // BM and has JFIF at byte 100 is Bmp, not Jpeg. Of the two searches PNG goes
                // first, so a file that holds both texts is Png.
                if (h.is(0, {0x08, 0x09}))
                    return number(665);
                if (h.is(0, {0x42, 0x4D}))
                    return N::Bmp;
                if (h.is(0, {0x40, 0x01}))
                    return number(683);
                if (h.begins("Vallen", true))
                    return number(686);
                if (h.holds("PNG", 512))
                    return N::Png;
                return h.holds("JFIF", 512) ? N::Jpeg : number(454);
            }},
        {".dcr",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                return h.is(0, {0x4D, 0x4D}) ? number(654) : number(13);
            }},
        {".efx",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                // Searches all that was read, so a JFIF that starts beyond the head's 5000 bytes
                // is not seen and the file gets 502.
                return h.holdsAnywhere("JFIF") ? N::Jpeg : number(502);
            }},
        {".elm", [](const Facts& f) { return f.head().opened() ? N::Tiff : N::Unknown; }},
        {".fli",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 4))
                    return N::Unknown;
                return h.is(0, {0xD4, 0x6E}) ? N::Flc : number(226);
            }},
        {".flm",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 2))
                    return N::Unknown;
                // FF D8 is the marker that opens a JPEG stream. The number it leads to belongs to
                // the extension: 599 here, 487 for .frm.
                return h.is(0, {0xFF, 0xD8}) ? number(599) : number(354);
            }},
        {".frm",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (h.is(0, {0x42, 0x4D}))
                    return N::Bmp;
                if (h.is(0, {0x00, 0x00}))
                    return number(347);
                if (h.is(0, {0xFF, 0xD8}))
                    return number(487);
                // The text is sought at byte 1 because a PNG file begins with 0x89. This extension
                // has no default number, so unopened and empty files need no test and end as
                // Unknown.
                return h.is(1, {0x50, 0x4E, 0x47}) ? N::Png : N::Unknown;
            }},
        {".fx3",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (h.is(0, {0x49, 0x49}))
                    return N::Tiff;
                if (h.is(0, {0x47, 0x49, 0x46}))
                    return N::Gif;
                return h.is(0, {0x42, 0x4D}) ? N::Bmp : N::Unknown;
            }},
        {".g4",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                return h.is(0, {0x49, 0x49}) ? N::Tiff : number(665);
            }},
        {".ham",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                return h.begins("FORM") ? number(404) : number(208);
            }},
        {".hpi",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                // Compares the size of the whole file, not the count of bytes read, which stops at
                // 5000. The content plays no part.
                return h.size() == 9002 ? number(571) : number(442);
            }},
        {".ico",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                return h.is(0, {0x2F, 0x2A}) ? number(455) : number(36);
            }},
        {".iff",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                return h.holds("PBM", 54) ? number(579) : number(41);
            }},
        {".img",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 55))
                    return N::Unknown;
                // The order matters from here down, as the first match wins. CEOS-SAR may start
                // anywhere from byte 0 to byte 54, so a file that holds it gets that number
                // whatever its opening bytes are.
                if (h.holds("CEOS-SAR", 55))
                    return N::CeosSar;
                if (h.begins("EHFA_HEADER_TAG", true))
                    return number(607);
                if (h.begins("CAD/", true))
                    return number(663);
                if (h.is(0, {0xFF, 0xFF}))
                    return number(664);
                if (h.is(0, {0x42, 0x4D}))
                    return number(281);
                if (h.is(0, {0x00, 0x00, 0x00, 0x00}))
                    return number(280);
                if (h.is(0, {0x00, 0x01, 0x00, 0x08}) || h.is(0, {0x00, 0x01, 0x00, 0x3B}))
                    return number(42);
                if (h.is(0, {0x41, 0x54}))
                    return number(381);
                // One byte at position 5 is weak evidence, so it is judged last. A file that
                // begins 00 00 00 00 and has 01 at byte 5 already got 280 above, and one that
                // begins 00 01 00 08 got 42.
                if (h.is(5, {0x01}) || h.is(5, {0x02}) || h.is(5, {0x03}))
                    return number(718);
                return number(61);
            }},
        {".jig",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                // Jpeg is the default here, not the result of a test: whatever opens and does not
                // begin with JG gets it.
                return h.is(0, {0x4A, 0x47}) ? N::Bmp : N::Jpeg;
            }},
        {".mag",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                return h.is(0, {0x57, 0x54, 0x49}) ? number(665) : number(449);
            }},
        {".mem",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                return h.is(0, {0x0A, 0x05}) ? number(680) : number(627);
            }},
        {".mif",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 2))
                    return N::Unknown;
                return h.is(0, {0x49, 0x49}) ? number(505) : number(127);
            }},
        {".mil",
            [](const Facts& f) {
                return f.head().is(0, {0x73, 0x72}) ? number(665) : N::Unknown;
            }},
        {".mov", [](const Facts& f) { return f.isMotionJpegFilm() ? number(692) : N::Unknown; }},
        {".msk",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                return h.is(0, {0x42, 0x4D}) ? number(361) : number(689);
            }},
        {".npm",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                if (h.is(0, {0x4E, 0x50, 0x4D}))
                    return number(431);
                // The text counts only before the first zero byte, so the same text further on in
                // binary data gives 238.
                return h.holdsBeforeZero("CCustom") ? number(13) : number(238);
            }},
        {".otb",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 5))
                    return N::Unknown;
                // The pair is compared from byte 1 on; the first byte may have any value.
                return h.is(1, {0x59, 0x30}) ? number(335) : number(411);
            }},
        {".pat",
            [](const Facts& f) {
                // The category is judged before the head is asked for, so an audio source gets 29
                // with no read by this rule. In the other categories the file must hold 25 bytes.
                if (f.category == Category::Audio)
                    return number(29);
                const FileHead& h = f.head();
                if (!reads(h, 25))
                    return N::Unknown;
                if (h.is(0, {0x42, 0x4D}))
                    return number(253);
                // Bytes 20 and 21 are judged before the pair 52 49 at the start, so a file that
                // has both gets 397, not 233.
                if (h.is(20, {0x47, 0x50}))
                    return number(397);
                return h.is(0, {0x52, 0x49}) ? number(233) : number(723);
            }},
        {".pcc",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 4))
                    return N::Unknown;
                return h.is(0, {0x0A, 0x03}) ? number(369) : number(272);
            }},
        {".pdb",
            [](const Facts& f) {
                const FileHead& h = f.head();
                // 68 is exactly where the tested text ends: four letters from byte 64 on. Letters
                // are folded, so didl counts as DIDL.
                if (!reads(h, 68))
                    return N::Unknown;
                return h.spells(64, "DIDL", true) || h.spells(64, "DIDB", true) ? number(537)
                                                                                : number(154);
            }},
        // A portable float map of any size is one.
        {".pfm", [](const Facts& f) { return f.head().opened() ? number(717) : N::Unknown; }},
        {".pic",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                if (h.begins("oconv", true))
                    return number(166);
                if (h.holds("PNTGMPNT", 256))
                    return number(46);
                // Goes through the whole head and comes before the tests below, so a file that
                // begins with PIC but carries JFIF inside is Jpeg.
                if (h.holdsAnywhere("JFIF"))
                    return N::Jpeg;
                // Once PIC is found the fourth byte alone decides, and no later test is reached:
                // 50 49 43 DC gives 125, 50 49 43 00 gives 555.
                if (h.begins("PIC", true))
                    return h.is(3, {0xDC}) ? number(125) : number(555);
                if (h.is(0, {0x30, 0x39}))
                    return number(218);
                if (h.is(0, {0x53, 0x80, 0xF6, 0x34}))
                    return number(243);
                if (h.is(0, {0xFC, 0x31}))
                    return number(393);
                // 105 is the default for whatever opens and matches nothing above, an empty file
                // included.
                return h.is(0, {0x00, 0xFF}) ? number(573) : number(105);
            }},
        {".pix",
            [](const Facts& f) {
                const FileHead& h = f.head();
                // The minimum stands before all the texts: a file of 5 bytes that begins with PIX
                // is Unknown, not 625.
                if (!reads(h, 13))
                    return N::Unknown;
                if (h.begins("Esm Software", true))
                    return number(419);
                if (h.begins("PIX", true))
                    return number(625);
                return h.begins("VORT", true) ? number(531) : number(61);
            }},
        // Only the text searched for is needed: a small plot file is not refused.
        {".plt",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                // This text normally opens a PostScript file, but it need not come first here.
                // Printer commands in front of it do not hide it, as long as they contain no zero
                // byte.
                return h.holdsBeforeZero("%!PS-ADOBE", true) ? N::PostScript : number(173);
            }},
        {".pmd",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 100))
                    return N::Unknown;
                return h.begins("cmid", true) ? number(701) : number(647);
            }},
        {".psf",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                return h.is(0, {0x36, 0x04}) ? number(733) : N::PsfMultiImage;
            }},
        {".raw",
            [](const Facts& f) {
                // Decided before the head is asked for, as for .pat. Outside audio RawPixels is
                // the default, and only the opening pair 6B 7B leads elsewhere.
                if (f.category == Category::Audio)
                    return number(30);
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                return h.is(0, {0x6B, 0x7B}) ? number(611) : N::RawPixels;
            }},
        {".rle",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 2))
                    return N::Unknown;
                // The same two bytes mean different numbers under different extensions: BM gives
                // 311 here, 4 for .bmp and 361 for .msk. A test cannot be shared between rules
                // without its result.
                return h.is(0, {0x42, 0x4D}) ? number(311) : number(72);
            }},
        {".scr",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 2))
                    return N::Unknown;
                return h.is(0, {0xCD, 0x05}) ? number(461) : number(107);
            }},
        {".sf",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 10))
                    return N::Unknown;
                return h.begins("First", true) ? number(20) : number(35);
            }},
        {".sir",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 2))
                    return N::Unknown;
                return h.is(0, {0x01, 0x4B}) ? number(429) : number(285);
            }},
        {".skn",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 6))
                    return N::Unknown;
                // The three tests demand different values of byte 1 (50, 54 and FF), so no file
                // passes two of them and their order is free. A file that passes none is Unknown.
                if (h.is(1, {0x50, 0x4E, 0x47}))
                    return number(436);
                if (h.is(0, {0x56, 0x54, 0x49}))
                    return number(559);
                return h.is(0, {0xFF, 0xFF}) ? number(665) : N::Unknown;
            }},
        {".smf",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 3))
                    return N::Unknown;
                return h.is(0, {0x46, 0x41, 0x58}) ? number(521) : number(470);
            }},
        {".smp",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 10))
                    return N::Unknown;
                // Bytes 2 and 3 are judged before the opening pair: 49 49 58 69 gives 665, not
                // 248.
                if (h.is(2, {0x58, 0x69}))
                    return number(665);
                return h.is(0, {0x49, 0x49}) ? number(248) : number(36);
            }},
        {".snx",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 10))
                    return N::Unknown;
                return h.is(0, {0xAC, 0x9A}) ? number(666) : number(112);
            }},
        {".tap",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 2))
                    return N::Unknown;
                return h.is(0, {0x13, 0x00}) ? number(79) : number(399);
            }},
        {".thm",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 2))
                    return N::Unknown;
                return h.is(0, {0x41, 0x4A}) ? number(485) : number(337);
            }},
        {".tmb", [](const Facts& f) { return f.head().opened() ? number(702) : N::Unknown; }},
        {".ttf",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                // 49 49 and 4D 4D are the two byte order marks that open a TIFF file. A TrueType
                // font begins with neither and so gets 209.
                return h.is(0, {0x49, 0x49}) || h.is(0, {0x4D, 0x4D}) ? N::Tiff : number(209);
            }},
        {".vic",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                // 5122 is more than the 5000 bytes a head holds, so the test has to use the file's
                // size and not count().
                return h.size() == 5122 ? number(595) : number(590);
            }},
        {".vid",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                return h.is(0, {0x00, 0x58}) ? number(406) : number(84);
            }},
        {".wfx",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return N::Unknown;
                // WORLDPORT may start as late as byte 511 and so end at byte 519; the 512 limits
                // where it starts, not where it ends.
                return h.holds("WORLDPORT", 512) ? number(21) : number(588);
            }},
        {".wmz",
            [](const Facts& f) {
                const FileHead& h = f.head();
                // A ZIP archive begins with PK and is refused here, like a file under 10 bytes.
                // Whatever else can be read gets 698 with no further test.
                if (!reads(h, 10) || h.begins("PK", true))
                    return N::Unknown;
                return number(698);
            }},
        {".wwe",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 10))
                    return N::Unknown;
                return h.begins("SCH", true) ? number(384) : number(59);
            }},
        {".xar",
            [](const Facts& f) {
                const FileHead& h = f.head();
                // Both conditions must hold: a 79-byte file is Unknown even if it begins with
                // XARA.
                return reads(h, 80) && h.begins("XARA", true) ? number(331) : N::Unknown;
            }},
        {".xif",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!reads(h, 80))
                    return N::Unknown;
                // Both texts must start exactly at byte 8; the eight bytes before them are not
                // judged. The longer one ends at byte 17, well inside the 80 bytes asked for.
                if (h.spells(8, "XEROX DIFF", true))
                    return number(230);
                return h.spells(8, "GIF", true) ? N::Gif : N::Unknown;
            }},
    };
    return rules;
}

// Catches families of extensions by their first letters, so .aiff and .aifc go the way of .aif. An
// empty result means that the rules and the table are still to be asked.
std::optional<N> numberByBeginning(std::string_view lower)
{
    if (lower.starts_with(".aif") || lower.starts_with(".aim") || lower.starts_with(".aip"))
        return number(4);
    if (lower.starts_with(".alb"))
        return number(235);
    return std::nullopt;
}

} // namespace

namespace detail {

// Asks four sources in turn, and the first that knows the extension answers: the empty extension,
// the beginnings, the rules, the table. A rule or row for an extension that starts with .alb would
// therefore have no effect, and a number in the table is ignored where a rule exists. The
// extension must already be in lower case, as nothing here folds it.
FormatNumber numberOf(const std::string& lower, const Facts& facts)
{
    using N = FormatNumber;
    // A file without an extension gets 320, which counts as a known number; Unknown would make
    // convertible() refuse it.
    if (lower.empty())
        return N::NoExtension;
    if (const auto begun = numberByBeginning(lower))
        return *begun;
    const auto& rules = numberRules();
    // The rule's answer is final, Unknown included: a failed content test does not fall back to
    // the table.
    if (const auto rule = rules.find(lower); rule != rules.end())
        return rule->second(facts);
    const ExtensionRow* row = findExtension(lower);
    // ByRule only marks a row whose number is decided elsewhere. When no rule was found for such a
    // row the marker becomes Unknown, so it does not leave here as if it were a format. An
    // extension without a row is Unknown too.
    return row && row->number != N::ByRule ? row->number : N::Unknown;
}

std::string lowerExtension(const std::filesystem::path& path)
{
    // native() gives the path in the platform's own character type, wide on Windows, so the whole
    // path is not converted just to get at its end.
    return lowerAscii(extensionOf(path.native()));
}

} // namespace detail

bool hasNumberRule(std::string_view extension)
{
    // Looks in the rule map alone and not at the beginnings, so .aiff gives false. The argument
    // may be in any case, as it is folded before the exact lookup.
    return numberRules().contains(lowerAscii(extension));
}

} // namespace zel::core
