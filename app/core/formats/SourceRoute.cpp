// The source route: the extension table, and the rules of the extensions that it leaves open.
#include "core/formats/ExtensionTable.h"
#include "core/formats/IdentifyFacts.h"

#include <unordered_map>

namespace zel::core {

using detail::Facts;

namespace {

using R = Route;

// Films whose route depends on what they are to become.
Route filmToAvi(const Facts& facts)
{
    // The audio category is settled first, so the targets further down matter only for the other
    // categories. Under Audio, a ".wav" target gives WholeFilm and an ".ogg" target gives
    // ImageLibrary.
    if (facts.category == Category::Audio) {
        // The sound of the film goes to a sound file by the whole-film converter.
        for (const std::string_view sound : {".amr", ".asf", ".mp3", ".wav"})
            if (facts.targetIs(sound))
                return R::WholeFilm;
        return R::ImageLibrary;
    }
    // Outside Audio only two kinds of target leave the frame by frame route: ".avi" converts the
    // film at once, and an MPEG target goes to AviToMpeg.
    if (facts.targetIs(".avi"))
        return R::WholeFilm;
    if (facts.targetIsMpeg())
        return R::AviToMpeg;
    return R::ImageLibrary;
}

// Under Audio the target plays no part. The ".avi" target is tested before the category is split
// further, so it gives WholeFilm under Video and Images alike; for other targets Video goes to
// ImageLibrary and the rest to MpegFrames.
Route mpegFilm(const Facts& facts)
{
    if (facts.category == Category::Audio)
        return R::MediaStreams;
    if (facts.targetIs(".avi"))
        return R::WholeFilm;
    return facts.category == Category::Video ? R::ImageLibrary : R::MpegFrames;
}

// The category is not looked at: even under Audio a ".m2v" file goes to MpegFrames unless the
// target is ".avi".
Route mpegVideoStream(const Facts& facts)
{
    return facts.targetIs(".avi") ? R::WholeFilm : R::MpegFrames;
}

// A rule decides from the category, the target and, when it must, the file's first bytes.
using RouteRule = Route (*)(const Facts&);

// Serves both routeOf, which runs the rule it finds, and hasRouteRule, which only asks whether
// there is one. Keys are whole extensions in lower case with their dot; a key written otherwise
// would not be found by either.
const std::unordered_map<std::string_view, RouteRule>& routeRules()
{
    // Built on the first call and kept for the rest of the run. The keys are views, so they must
    // point to text that lives as long, as string literals do.
    static const std::unordered_map<std::string_view, RouteRule> rules{
        // By category.
        {".asx",
            [](const Facts& f) {
                return f.category == Category::Video ? R::NotConvertible : R::MediaStreams;
            }},
        {".gig",
            [](const Facts& f) {
                return f.category == Category::Audio ? R::SoundLibrary : R::ImageConverter;
            }},
        {".gtg",
            [](const Facts& f) {
                return f.category == Category::Audio ? R::SoundLibrary : R::ImageLibrary;
            }},
        {".txt",
            [](const Facts& f) {
                // Only the Images category treats a text file as something to picture; Text and
                // the other categories get the text route.
                return f.category == Category::Images ? R::ImageLibrary : R::Text;
            }},
        // By what the film is to become.
        {".avi", filmToAvi},
        {".avv", filmToAvi},
        {".divx", filmToAvi},
        {".ivf", filmToAvi},
        {".mpg", mpegFilm},
        {".mpeg", mpegFilm},
        {".m15", mpegFilm},
        {".vob",
            [](const Facts& f) {
                // The target counts only under Video here. Under Audio the answer is Ac3 whatever
                // the target, and the categories after Video get Misc.
                if (f.category == Category::Audio)
                    return R::Ac3;
                if (f.category == Category::Video)
                    return f.targetIs(".avi") ? R::WholeFilm : R::MpegFrames;
                return R::Misc;
            }},
        {".cmf",
            [](const Facts& f) {
                // The reverse of the ".vob" rule: under Video the film is converted whole in any
                // case, and the target decides only for the other categories.
                if (f.category == Category::Video)
                    return R::WholeFilm;
                return f.targetIs(".avi") ? R::WholeFilm : R::MpegFrames;
            }},
        {".m1s", mpegVideoStream},
        {".m1v", mpegVideoStream},
        {".mpv", mpegVideoStream},
        {".mpv2", mpegVideoStream},
        {".mpx", mpegVideoStream},
        {".m2v", mpegVideoStream},
        {".wmv",
            [](const Facts& f) {
                return f.category == Category::Audio ? R::MediaStreams : R::ImageLibrary;
            }},
        {".asf",
            [](const Facts& f) {
                // The head is read before the category is looked at because the "SCH" mark
                // outranks it: such a file is GameAudio under Video as well as under Audio. Three
                // bytes are the length of that mark.
                const FileHead& h = f.head();
                if (!h.holdsBytes(3))
                    return R::NotConvertible;
                if (h.begins("SCH", true))
                    return R::GameAudio;
                return f.category == Category::Audio ? R::MediaStreams : R::ImageLibrary;
            }},
        // By content.
        {".001",
            [](const Facts& f) {
                const FileHead& h = f.head();
                // A rule whose last answer names a reader needs this guard. Without it a file that
                // cannot be opened would miss the marks below and leave with ImageConverter, as if
                // it had been recognised.
                if (!h.opened())
                    return R::NotConvertible;
                if (h.holds("WORLDPORT", 100) || h.is(0, {'I', 'I'}))
                    return R::ImageLibrary;
                return R::ImageConverter;
            }},
        {".3ds",
            [](const Facts& f) {
                // The mark itself is the condition for a route, so no opened() test stands before
                // it: what does not show the mark is refused.
                return f.head().begins("[*3DFTPSkin", true) ? R::Misc : R::NotConvertible;
            }},
        {".ace",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                // Two different starts lead to the same reader: 'Y' followed by 0xA6, or "AJ". A
                // file that opens but shows neither is not refused; it goes to Mwgfx.
                if (h.is(0, {'Y', 0xA6}) || h.is(0, {'A', 'J'}))
                    return R::ImageLibrary;
                return R::Mwgfx;
            }},
        {".afx",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.holdsBytes(4))
                    return R::NotConvertible;
                if (h.is(0, {'A'}))
                    return R::ImageLibrary;
                // RIFF is the container that AVI films use, so a file with that start takes the
                // film route and others are read as pictures.
                return h.begins("RIFF", true) ? R::WholeFilm : R::ImageLibrary;
            }},
        {".ani",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.holdsBytes(4))
                    return R::NotConvertible;
                return h.begins("FORM", true) ? R::Misc : R::ImageLibrary;
            }},
        {".art",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                // The size is tested before the bytes, so a file of exactly 32512 bytes goes to
                // ImageConverter whatever it starts with.
                if (h.size() == 32512)
                    return R::ImageConverter;
                // From here on the first byte must be zero. Then 00 20 gives ImageConverter, 00 00
                // gives ImageLibrary, 00 11 60 gives ImageLibrary by its third byte, and 00 11 12
                // is refused. pictureTests lets each ".art" file through, so these refusals are
                // what keeps the others out of the list.
                if (!h.is(0, {0}))
                    return R::NotConvertible;
                // The second byte is asked before the third: 00 60 60 is ImageConverter, although
                // its third byte alone would give ImageLibrary.
                if (h.is(1, {0x60}) || h.is(1, {0x20}))
                    return R::ImageConverter;
                if (h.is(2, {0x60}) || h.is(1, {0}))
                    return R::ImageLibrary;
                return R::NotConvertible;
            }},
        {".asc",
            [](const Facts& f) {
                return f.head().begins("ncols", true) ? R::GisRaster : R::NotConvertible;
            }},
        {".bbm",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                // An IFF file names its form type at byte 8, so a search of the first 54 bytes
                // reaches it. Without "PBM" the file is still taken, by Gbm.
                return h.holds("PBM", 54) ? R::ImageConverter : R::Gbm;
            }},
        {".bin",
            [](const Facts& f) {
                const FileHead& h = f.head();
                // The guard covers the text at bytes 41 to 44, but it holds for the shorter marks
                // as well: a file of 59 bytes that begins with 'G' is refused.
                if (!h.holdsBytes(60))
                    return R::NotConvertible;
                if (h.is(0, {'G'}))
                    return R::ImageConverter;
                if (h.is(0, {'I', 'L'}))
                    return R::Misc;
                return h.spells(41, "TIFF") ? R::ImageLibrary : R::NotConvertible;
            }},
        {".bmf",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                return h.holds("CorelBMF", 512) ? R::Misc : R::Bmf;
            }},
        {".cat",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                // The || binds tighter than the conditional, so either start gives ImageLibrary
                // and only a file with neither goes to Misc.
                return h.is(0, {'8', 0}) || h.is(0, {'H', 'C'}) ? R::ImageLibrary : R::Misc;
            }},
        {".cdr",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                // The same extension serves pictures and sounds. The RIFF start tells the
                // pictures; whatever else opens is left to SoundLibrary.
                return h.begins("RIFF", true) ? R::ImageLibrary : R::SoundLibrary;
            }},
        {".cmp",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                return h.holds("JFIF", 512) ? R::ImageLibrary : R::Misc;
            }},
        {".dat",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                // Fixed starts are tested before the searches, so the start wins over what the
                // file carries inside: one that begins with "8B" and holds "JFIF" further on goes
                // to Misc, not to ImageLibrary.
                if (h.is(0, {0x08, 0x09}) || h.is(0, {'B', 'M'}) || h.is(0, {0x40, 0x01}))
                    return R::ImageLibrary;
                if (h.begins("8B", true))
                    return R::Misc;
                if (h.holds("PNG", 512) || h.holds("JFIF", 512))
                    return R::ImageLibrary;
                // Asked after the searches: a file that begins with "Vallen" and has "PNG" or
                // "JFIF" within 512 bytes has already left with ImageLibrary. Only without them
                // does it reach Misc.
                return h.begins("Vallen", true) ? R::Misc : R::NotConvertible;
            }},
        {".dcr",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                return h.is(0, {'M', 'M'}) ? R::Misc : R::ImageLibrary;
            }},
        {".efx",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                return h.is(0, {'I', 'I'}) ? R::ImageConverter : R::ImageLibrary;
            }},
        {".elm",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                // Only bytes 0, 2 and 4 count and the ones between are free: "3x0y2" gives Misc,
                // "3x0y1" gives ImageLibrary.
                return h.is(0, {'3'}) && h.is(2, {'0'}) && h.is(4, {'2'}) ? R::Misc
                                                                          : R::ImageLibrary;
            }},
        {".exf",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                return h.is(0, {'I', 'I'}) ? R::ImageLibrary : R::Misc;
            }},
        {".fli",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.holdsBytes(4))
                    return R::NotConvertible;
                return h.is(0, {0xD4, 'n'}) ? R::Misc : R::ImageConverter;
            }},
        {".flm",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.holdsBytes(2))
                    return R::NotConvertible;
                // 0xFF 0xD8 starts a JPEG file. The guard asks for just these two bytes.
                return h.is(0, {0xFF, 0xD8}) ? R::ImageLibrary : R::Misc;
            }},
        {".frm",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                // The starts of BMP, JPEG and PNG files. A PNG file has 0x89 in byte 0, so its
                // letters are looked for from byte 1.
                if (h.is(0, {'B', 'M'}) || h.is(0, {0xFF, 0xD8}) || h.is(1, {'P', 'N', 'G'}))
                    return R::ImageLibrary;
                return R::Misc;
            }},
        {".gbr",
            [](const Facts& f) {
                return f.head().holds("GIMP", 256) ? R::ImageConverter : R::NotConvertible;
            }},
        {".gro",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                return h.holds("GROB", 256) ? R::ImageConverter : R::Misc;
            }},
        {".hpi",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                // Told apart by size alone: 9002 bytes give ImageConverter, 9001 or 9003 give
                // ImageLibrary. The ".vic" rule works the same way with its own size.
                return h.size() == 9002 ? R::ImageConverter : R::ImageLibrary;
            }},
        {".ico",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                return h.is(0, {'/', '*'}) ? R::ImageConverter : R::ImageLibrary;
            }},
        {".icon",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                return h.is(0, {0x01, 0xDA}) ? R::ImageLibrary : R::ImageConverter;
            }},
        {".iff",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                // Asked before the search, so a file that begins with "IFF" goes to Misc even when
                // "PBM" follows within the first 54 bytes.
                if (h.is(0, {'I', 'F', 'F'}))
                    return R::Misc;
                return h.holds("PBM", 54) ? R::ImageConverter : R::Gbm;
            }},
        {".img",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                // The first match wins in this chain, so moving a test changes routes. A file with
                // "XIMG" in its first 55 bytes goes to Gbm, for example, even when it begins with
                // "BM", which alone would give Misc.
                if (h.holds("CEOS-SAR", 55))
                    return R::GisRaster;
                if (h.holds("XIMG", 55))
                    return R::Gbm;
                if (h.begins("CAD/", true))
                    return R::Misc;
                if (h.begins("EHFA_HEADER_TAG", true))
                    return R::GisRaster;
                if (h.is(0, {'B', 'M'}) || h.is(0, {0, 0, 0, 0}))
                    return R::Misc;
                // All four bytes must match, and the test stands before the one on byte 5: 00 01
                // 00 08 00 02 is Gbm, though the 2 in byte 5 would give Misc further down.
                if (h.is(0, {0, 1, 0, 0x08}) || h.is(0, {0, 1, 0, 0x3B}))
                    return R::Gbm;
                if (h.is(0, {0xFF, 0xFF}))
                    return R::Misc;
                if (h.is(0, {'A', 'T'}))
                    return R::ImageConverter;
                // A single byte is a weak sign, so it is asked after the longer marks: 10 20 30 40
                // 50 02 gives Misc, and the same bytes ending in 04 fall through to ImageLibrary.
                if (h.is(5, {1}) || h.is(5, {2}) || h.is(5, {3}))
                    return R::Misc;
                // Once the file opens, this rule refuses nothing. What narrows the list of
                // pictures is the ".img" entry of pictureTests.
                return R::ImageLibrary;
            }},
        {".mag",
            [](const Facts& f) {
                return f.head().opened() ? R::ImageConverter : R::NotConvertible;
            }},
        {".mem",
            [](const Facts& f) {
                return f.head().is(0, {0x0A, 0x05}) ? R::ImageLibrary : R::NotConvertible;
            }},
        {".mov",
            [](const Facts& f) {
                // Asked first, so that the question about motion JPEG is put only for a file that
                // opens.
                if (!f.head().opened())
                    return R::NotConvertible;
                // Both answers are routes. isListed can therefore leave the film reader out and
                // still list the same files.
                return f.isMotionJpegFilm() ? R::Misc : R::QuickTimeFilm;
            }},
        {".npm",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                return h.is(0, {'N', 'P', 'M'}) ? R::Misc : R::ImageLibrary;
            }},
        {".otb",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.holdsBytes(5))
                    return R::NotConvertible;
                return h.is(1, {'Y', '0'}) ? R::Misc : R::ImageLibrary;
            }},
        {".pat",
            [](const Facts& f) {
                // Settled by category before the head is asked for, so under Audio even a file
                // that cannot be opened gets SoundLibrary. The ".raw" and ".smp" rules begin in
                // the same way.
                if (f.category == Category::Audio)
                    return R::SoundLibrary;
                const FileHead& h = f.head();
                // The "PCS" start is turned away by pictureTests already; 0x0C 0x04 is refused
                // only here, and such a file drops out of the list through its route.
                if (!h.opened() || h.is(0, {'P', 'C', 'S'}) || h.is(0, {0x0C, 0x04}))
                    return R::NotConvertible;
                if (h.is(0, {'B', 'M'}))
                    return R::ImageLibrary;
                // This mark stands at bytes 20 and 21 rather than at the start. It is asked after
                // "BM", so a file that shows both goes to ImageLibrary.
                if (h.is(20, {'G', 'P'}))
                    return R::Misc;
                return h.is(0, {'R', 'I'}) ? R::ImageLibrary : R::Mwgfx;
            }},
        {".pdb",
            [](const Facts& f) {
                const FileHead& h = f.head();
                // Exactly as many bytes as the tests below need: "vIMGView" fills bytes 60 to 67,
                // "DIDL" and "DIDB" bytes 64 to 67. A file of 67 bytes could not show any of them
                // in full.
                if (!h.holdsBytes(68))
                    return R::NotConvertible;
                if (h.spells(60, "vIMGView", true))
                    return R::ImageLibrary;
                return h.spells(64, "DIDL", true) || h.spells(64, "DIDB", true) ? R::ImageConverter
                                                                                : R::Misc;
            }},
        // Only the two bytes tested are needed: a small valid picture is not refused.
        {".pfm",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                return h.begins("Pf", true) ? R::ImageConverter : R::ImageLibrary;
            }},
        {".pic",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                // The order of this chain decides files that match more than one test: this start
                // outranks the two searches below, and those outrank the "PIC" starts.
                if (h.begins("oconv", true))
                    return R::Misc;
                if (h.holds("PNTGMPNT", 59))
                    return R::ImageConverter;
                // Looked for beyond the start of the file, so a "PIC" file that carries a JPEG
                // picture goes to ImageLibrary and never reaches the tests on its fourth byte.
                if (h.holdsAnywhere("JFIF"))
                    return R::ImageLibrary;
                if (h.begins("PIC", true) && h.is(3, {0xDC, '0', '0'}))
                    return R::ImageConverter;
                // 0xDC and 0x7F in byte 3 are held back from Misc and fall through to the last
                // return: "PIC" with 0x7F gives ImageConverter, while "PICA" gives Misc. The 0xDC
                // files followed by "00" have left one step earlier with the same answer.
                if (h.begins("PIC", true) && h.at(3) && !h.is(3, {0xDC}) && !h.is(3, {0x7F}))
                    return R::Misc;
                if (h.is(0, {'S'}))
                    return R::ImageConverter;
                // 0x00 0xFF is also the start by which isMisc accepts a ".pic" file, so this route
                // and that reader family agree on it.
                if (h.is(0, {'P', 'I', 'C', '2'}) || h.is(0, {0xFC, '1'}) || h.is(0, {0x00, 0xFF}))
                    return R::Misc;
                return R::ImageConverter;
            }},
        {".pix",
            [](const Facts& f) {
                const FileHead& h = f.head();
                // "Esm Software" is 12 characters long and the guard asks for one byte more, so a
                // file that holds nothing but that text is refused.
                if (!h.holdsBytes(13))
                    return R::NotConvertible;
                if (h.begins("Esm Software", true))
                    return R::ImageLibrary;
                if (h.begins("VORT", true))
                    return R::ImageConverter;
                // "PIX" alone gives Misc. A file of sufficient length with no known start is not
                // refused but left to ImageLibrary.
                return h.begins("PIX", true) ? R::Misc : R::ImageLibrary;
            }},
        // Only the text searched for is needed: a small plot file is not refused.
        {".plt",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                return h.holds("%!PS-ADOBE", 95, true) ? R::ImageLibrary : R::ImageConverter;
            }},
        {".pmd",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.holdsBytes(95))
                    return R::NotConvertible;
                // isMisc accepts ".pmd" by the same start, so a file sent to Misc here is one that
                // the family also takes. A change to one of the two tests needs the other.
                return h.begins("cmid", true) ? R::Misc : R::ImageLibrary;
            }},
        {".raw",
            [](const Facts& f) {
                if (f.category == Category::Audio)
                    return R::SoundLibrary;
                const FileHead& h = f.head();
                // The same six bytes that the ".raw" entry of pictureTests asks for, so a file
                // that passes there is not refused here.
                if (!h.holdsBytes(6))
                    return R::NotConvertible;
                return h.is(0, {'k', '{'}) ? R::GisRaster : R::ImageLibrary;
            }},
        {".scr",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.holdsBytes(2))
                    return R::NotConvertible;
                return h.is(0, {0xCD, 0x05}) ? R::ImageLibrary : R::ImageConverter;
            }},
        {".shp",
            [](const Facts& f) { return f.head().begins("CCmF") ? R::Misc : R::NotConvertible; }},
        {".sir",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.holdsBytes(2))
                    return R::NotConvertible;
                return h.is(0, {0x01, 'K'}) ? R::Misc : R::ImageConverter;
            }},
        {".skn",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.holdsBytes(6))
                    return R::NotConvertible;
                // Here an unknown start is refused rather than left to a general reader. The marks
                // must stay in step with the ".skn" entry of pictureTests, or files would pass one
                // test and fail the other.
                if (h.is(1, {'P', 'N', 'G'}) || h.is(0, {'V', 'T', 'I'}) || h.is(0, {0xFF, 0xFF}))
                    return R::ImageLibrary;
                return R::NotConvertible;
            }},
        {".smf",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.holdsBytes(3))
                    return R::NotConvertible;
                return h.is(0, {'F', 'A', 'X'}) ? R::ImageConverter : R::ImageLibrary;
            }},
        {".smp",
            [](const Facts& f) {
                if (f.category == Category::Audio)
                    return R::SoundLibrary;
                const FileHead& h = f.head();
                // The marks end at byte 3, yet ten bytes are asked for: a file of nine bytes is
                // refused even when it shows one of them.
                if (!h.holdsBytes(10))
                    return R::NotConvertible;
                if (h.is(2, {'X', 'i'}))
                    return R::ImageLibrary;
                return h.is(0, {'I', 'I'}) ? R::Misc : R::NotConvertible;
            }},
        {".snd",
            [](const Facts& f) {
                const FileHead& h = f.head();
                // "MUSICAM" starts at byte 2 and ends at byte 8, so nine bytes are the least that
                // can hold it. The price is that a shorter file is refused whatever its start.
                if (!h.holdsBytes(9))
                    return R::NotConvertible;
                if (h.spells(2, "MUSICAM", true) || h.begins("SAW", true) || h.begins("RIFF", true))
                    return R::MediaStreams;
                // Sounds without one of the three marks are not refused; SoundLibrary gets them.
                return R::SoundLibrary;
            }},
        {".snx",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.holdsBytes(10))
                    return R::NotConvertible;
                return h.is(0, {0xAC, 0x9A}) ? R::ImageLibrary : R::Misc;
            }},
        {".sys",
            [](const Facts& f) {
                return f.head().is(0, {'B', 'M'}) ? R::ImageLibrary : R::NotConvertible;
            }},
        {".tap",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.holdsBytes(2))
                    return R::NotConvertible;
                // The two bytes are compared in full, so 13 01 is not the mark and goes to Misc
                // with the rest.
                return h.is(0, {0x13, 0x00}) ? R::ImageConverter : R::Misc;
            }},
        {".tmb",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                return h.is(0, {'B', 'M'}) ? R::ImageLibrary : R::Misc;
            }},
        {".vic",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                return h.size() == 5122 ? R::ImageConverter : R::ImageLibrary;
            }},
        {".vid",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                return h.is(0, {0x00, 'X'}) ? R::ImageConverter : R::Gbm;
            }},
        {".wfx",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.opened())
                    return R::NotConvertible;
                return h.holds("WORLDPORT", 100) ? R::ImageLibrary : R::ImageConverter;
            }},
        {".wmz",
            [](const Facts& f) {
                const FileHead& h = f.head();
                // "PK" starts a ZIP archive, which is refused together with files that do not
                // open. Other files go to ImageLibrary without a further test.
                if (!h.opened() || h.is(0, {'P', 'K'}))
                    return R::NotConvertible;
                return R::ImageLibrary;
            }},
        {".wwe",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.holdsBytes(10))
                    return R::NotConvertible;
                // pictureTests takes a ".wwe" file only with this start, so one that is listed as
                // a picture gets GameAudio; SoundLibrary answers for the files without it.
                return h.begins("SCH", true) ? R::GameAudio : R::SoundLibrary;
            }},
        {".xif",
            [](const Facts& f) {
                const FileHead& h = f.head();
                if (!h.holdsBytes(80))
                    return R::NotConvertible;
                // The length and the two texts are those of the ".xif" entry in pictureTests, so a
                // file that passes there gets a route here. The longer text ends at byte 17.
                if (h.spells(8, "XEROX DIFF", true))
                    return R::Misc;
                return h.spells(8, "GIF", true) ? R::ImageLibrary : R::NotConvertible;
            }},
    };
    return rules;
}

// Extensions decided by their beginning, in this order, before the table.
std::optional<Route> routeByBeginning(std::string_view lower)
{
    // Must stand before the test for ".ai", which would match ".aiff" too and send a sound to
    // ImageLibrary.
    if (lower.starts_with(".aif"))
        return R::SoundLibrary;
    if (lower.starts_with(".ai"))
        return R::ImageLibrary;
    // The whole extension is compared before its beginning: ".al" is a sound, while ".alb" and
    // ".albm" go on to the next test and get Misc.
    if (lower == ".al")
        return R::SoundLibrary;
    if (lower.starts_with(".al"))
        return R::Misc;
    if (lower == ".fits")
        return R::ImageConverter;
    // Hands the extension on to the rules and then to the table.
    return std::nullopt;
}

} // namespace

namespace detail {

// Asks in a fixed order: no extension, beginning, rule, table row; the first that answers wins.
// The extension must come in lower case with its dot, since the steps compare it as it stands.
Route routeOf(const std::string& lower, const Facts& facts)
{
    if (lower.empty())
        return R::Misc;
    // Neither category nor content is asked here, so an ".ai" file that cannot be read still gets
    // ImageLibrary. A rule for an extension with one of these beginnings would never run.
    if (const auto begun = routeByBeginning(lower))
        return *begun;
    const auto& rules = routeRules();
    // The rule's answer is final, NotConvertible included: the table is not asked afterwards, even
    // if its row names a route.
    if (const auto rule = rules.find(lower); rule != rules.end())
        return rule->second(facts);
    const ExtensionRow* row = findExtension(lower);
    // An extension without a row is refused. So is a row marked ByRule that no rule has answered,
    // which keeps that marker from leaving as a route; such a row needs an entry in routeRules.
    return row && row->route != R::ByRule ? row->route : R::NotConvertible;
}

} // namespace detail

// Takes the extension in either case, with its dot. It knows only the rules of the map: for
// ".aiff", which routeByBeginning settles, the answer is false.
bool hasRouteRule(std::string_view extension)
{
    return routeRules().contains(lowerAscii(extension));
}

Route sourceRoute(const std::filesystem::path& path, Category category, const TargetRow* target,
    const IdentifyContext& context)
{
    // The context is passed on whole, unlike in isListed, so the question about motion JPEG can be
    // answered and a ".mov" file gets the route that fits its content.
    const Facts facts(path, category, target, context);
    return detail::routeOf(detail::lowerExtension(path), facts);
}

} // namespace zel::core
