// Which files the file list of a category shows: those that the category takes, by the extension
// table and for the special extensions of pictures by their first bytes, and that a route can
// read. The file's head is read at most once, for both questions.
#include "core/formats/ExtensionTable.h"
#include "core/formats/FileHead.h"
#include "core/formats/Identify.h"
#include "core/formats/IdentifyFacts.h"

#include <functional>
#include <unordered_map>

namespace zel::core {

namespace {

// The argument of the tests in pictureTests. It only borrows the Facts, so it must not outlive
// them; isPicture builds it as a temporary for the length of one call. Because the head comes
// through the Facts, routeOf can use the same bytes afterwards.
struct Picture
{
    const detail::Facts& facts;
    const FileHead& head() const { return facts.head(); }
    const OptionalModules& modules() const { return facts.context.modules; }
};

using PictureTest = bool (*)(const Picture&);

// Only the text is lowered, so the prefix must be given in lower case. The length is tested first:
// "ntu" against "ntuser" is false, while "NTUSER.DAT" is cut to "NTUSER", lowered and matches.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && lowerAscii(text.substr(0, prefix.size())) == prefix;
}

// The pictures whose extension other files share, told apart by their first bytes.
const std::unordered_map<std::string_view, PictureTest>& pictureTests()
{
    // Built on the first call and shared from then on. The lambdas capture nothing, which is what
    // lets them convert to plain function pointers. A yes from a test is not final, since isListed
    // also asks for a route.
    static const std::unordered_map<std::string_view, PictureTest> tests{
        {".3ds", [](const Picture& p) { return p.head().begins("[*3DFTPSkin", true); }},
        {".ani", [](const Picture& p) { return p.head().holdsBytes(4); }},
        // Every ".art" file is offered; its route tells the pictures from the rest.
        {".art", [](const Picture&) { return true; }},
        {".asc",
            [](const Picture& p) {
                return p.head().holdsBytes(5) && p.head().begins("ncols", true);
            }},
        {".bbm", [](const Picture& p) { return p.head().begins("FORM"); }},
        {".bin",
            [](const Picture& p) {
                const FileHead& h = p.head();
                // 0x47 is 'G' and 0x49 0x4C is "IL", the marks that the ".bin" route rule looks
                // for too. The length test covers the text at bytes 41 to 44.
                return h.holdsBytes(64)
                    && (h.is(0, {0x47}) || h.is(0, {0x49, 0x4C}) || h.spells(41, "TIFF"));
            }},
        {".dat",
            [](const Picture& p) {
                const FileHead& h = p.head();
                return h.is(0, {0x49, 0x49}) || h.is(0, {0x40, 0x01}) || h.is(0, {0x08, 0x09})
                    || h.begins("BM", true) || h.begins("Vallen", true) || h.holds("PNG", 512)
                    || h.holds("JFIF", 512) || (h.opened() && h.size() == 131072);
            }},
        {".db", [](const Picture& p) { return p.head().holdsAnywhere("JFIF"); }},
        {".djvu", [](const Picture& p) { return p.modules().hasDjvuHelper != 0; }},
        {".exf", [](const Picture& p) { return p.head().opened(); }},
        {".fli", [](const Picture& p) { return p.head().holdsBytes(4); }},
        {".hdr",
            [](const Picture& p) { return p.head().opened() && !p.head().holds("BYTEORDER", 55); }},
        {".img", [](const Picture& p) { return p.head().holdsBytes(55); }},
        {".pat",
            [](const Picture& p) {
                return p.head().opened() && !p.head().is(0, {0x50, 0x43, 0x53});
            }},
        {".pic", [](const Picture& p) { return p.head().opened(); }},
        {".raw", [](const Picture& p) { return p.head().holdsBytes(6); }},
        {".sav",
            [](const Picture& p) {
                return p.head().is(0, {0x4A, 0x47});
            }},
        {".shp", [](const Picture& p) { return p.head().begins("CCmF"); }},
        {".sid", [](const Picture& p) { return p.modules().hasMrsidHelper != 0; }},
        {".skn",
            [](const Picture& p) {
                const FileHead& h = p.head();
                // The marks are "PNG" from byte 1, or "VTI" or 0xFF 0xFF at the start: the same
                // three for which the ".skn" rule gives a route.
                return h.holdsBytes(6)
                    && (h.is(1, {'P', 'N', 'G'}) || h.is(0, {0x56, 0x54, 0x49})
                        || h.is(0, {0xFF, 0xFF}));
            }},
        {".smp",
            [](const Picture& p) {
                return p.head().is(2, {0x58, 0x69}) || p.head().is(0, {0x49, 0x49});
            }},
        {".sys", [](const Picture& p) { return p.head().begins("BM", true); }},
        {".wwe",
            [](const Picture& p) {
                return p.head().holdsBytes(10) && p.head().begins("SCH", true);
            }},
        {".xif",
            [](const Picture& p) {
                const FileHead& h = p.head();
                return h.holdsBytes(80)
                    && (h.spells(8, "XEROX DIFF", true) || h.spells(8, "GIF", true));
            }},
    };
    return tests;
}

bool isPicture(const std::string& lower, const detail::Facts& facts)
{
    // A file without extension counts as a picture, and routeOf sends it to Route::Misc, so it is
    // listed.
    if (lower.empty())
        return true;
    // These beginnings pass before the table is asked, so ".aipx" needs no row. They get their
    // route by beginning as well: ".aip" goes to ImageLibrary, ".alb" to Misc.
    if (lower.starts_with(".aim") || lower.starts_with(".aip") || lower.starts_with(".alb"))
        return true;
    const ExtensionRow* row = findExtension(lower);
    if (!row)
        return false;
    if (has(row->in, In::Images))
        return true;
    if (!has(row->in, In::ImagesByContent))
        return false;
    // The user's registry hives are never pictures, and are not opened.
    if (lower == ".dat" && startsWithNoCase(facts.path.filename().string(), "ntuser"))
        return false;
    // at() throws std::out_of_range for a missing key. A table row flagged ImagesByContent
    // therefore needs an entry in pictureTests, under the row's own spelling of the extension.
    return pictureTests().at(row->extension)(Picture{facts});
}

// Answers for the resources category without asking for a route: a row flagged Resources is
// enough, and one flagged ResourcesByContent also needs a known mark in the file's first bytes.
bool holdsPictures(const std::filesystem::path& path, const std::string& lower)
{
    const ExtensionRow* row = lower.empty() ? nullptr : findExtension(lower);
    if (!row)
        return false;
    if (has(row->in, In::Resources))
        return true;
    if (!has(row->in, In::ResourcesByContent))
        return false;
    // No Facts exist on this path, so the head is read here. The 512 bytes match the range of the
    // two searches below.
    const FileHead head = FileHead::read(path, 512);
    return head.begins("Vallen", true) || head.begins("BM", true) || head.holds("PNG", 512)
        || head.holds("JFIF", 512);
}

} // namespace

bool isListed(const std::filesystem::path& path, Category category, const IdentifyContext& context)
{
    const std::string lower = lowerAscii(extensionOf(path.native()));
    if (category == Category::Resources)
        return holdsPictures(path, lower);
    // The film reader is not asked: whether a film holds motion JPEG changes its route, never
    // whether one reads it.
    const IdentifyContext withoutFilms{context.modules, {}};
    // No target is chosen yet. That can change which route a rule picks, but not whether it
    // refuses: no rule makes NotConvertible depend on the target.
    const detail::Facts facts(path, category, nullptr, withoutFilms);
    const ExtensionRow* row = lower.empty() ? nullptr : findExtension(lower);
    const auto listedBy = [&](In flag) { return row && has(row->in, flag); };
    bool taken = false;
    switch (category) {
    case Category::Images:
        taken = isPicture(lower, facts);
        break;
    case Category::Audio:
        taken = lower.empty() || listedBy(In::Audio);
        break;
    case Category::Video:
        // Unlike pictures, sounds and texts, a file without extension is not taken: row is null
        // and listedBy answers no.
        taken = listedBy(In::Video);
        break;
    case Category::Text:
        taken = lower.empty() || listedBy(In::Text);
        break;
    // Answered before the switch; the case only keeps the switch complete.
    case Category::Resources:
        break;
    }
    // The route is asked only for files already taken. It can still refuse: ".asx" has no route
    // under Video, whatever the table says.
    return taken && detail::routeOf(lower, facts) != Route::NotConvertible;
}

} // namespace zel::core
