// Which files the file list of a category shows. Most are decided by the extension table; the
// special extensions of pictures look at the file, and a failed test leaves the file out. A file
// that no route can read is not listed either.
#include "core/formats/ExtensionTable.h"
#include "core/formats/FileHead.h"
#include "core/formats/Identify.h"

#include <functional>
#include <unordered_map>

namespace zel::core {

namespace {

struct Picture
{
    const std::filesystem::path& path;
    const IdentifyContext& context;
    FileHead head;
};

using PictureTest = bool (*)(const Picture&);

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && lowerAscii(text.substr(0, prefix.size())) == prefix;
}

// The pictures whose extension other files share, told apart by their first bytes.
const std::unordered_map<std::string_view, PictureTest>& pictureTests()
{
    static const std::unordered_map<std::string_view, PictureTest> tests{
        {".3ds", [](const Picture& p) { return p.head.begins("[*3DFTPSkin", true); }},
        {".ani", [](const Picture& p) { return p.head.holdsBytes(4); }},
        {".art",
            [](const Picture& p) {
                const FileHead& h = p.head;
                return h.holdsBytes(64)
                    && (h.size() == 32512
                        || (h.is(0, {0x00})
                            && (h.is(1, {0x60}) || h.is(1, {0x20}) || h.is(1, {0x00}))));
            }},
        {".asc",
            [](const Picture& p) { return p.head.holdsBytes(5) && p.head.begins("ncols", true); }},
        {".bbm", [](const Picture& p) { return p.head.begins("FORM"); }},
        {".bin",
            [](const Picture& p) {
                const FileHead& h = p.head;
                return h.holdsBytes(64)
                    && (h.is(0, {0x47}) || h.is(0, {0x49, 0x4C}) || h.spells(41, "TIFF"));
            }},
        {".dat",
            [](const Picture& p) {
                const FileHead& h = p.head;
                return h.is(0, {0x49, 0x49}) || h.is(0, {0x40, 0x01}) || h.is(0, {0x08, 0x09})
                    || h.begins("BM", true) || h.begins("Vallen", true) || h.holds("PNG", 512)
                    || h.holds("JFIF", 512) || (h.opened() && h.size() == 131072);
            }},
        {".db", [](const Picture& p) { return p.head.holdsAnywhere("JFIF"); }},
        {".djvu", [](const Picture& p) { return p.context.modules.hasDjvuHelper != 0; }},
        {".exf", [](const Picture& p) { return p.head.opened(); }},
        {".fli", [](const Picture& p) { return p.head.holdsBytes(4); }},
        {".hdr",
            [](const Picture& p) { return p.head.opened() && !p.head.holds("BYTEORDER", 55); }},
        {".img", [](const Picture& p) { return p.head.holdsBytes(55); }},
        {".pat",
            [](const Picture& p) {
                return p.head.opened() && !p.head.is(0, {0x50, 0x43, 0x53});
            }},
        {".pic", [](const Picture& p) { return p.head.opened(); }},
        {".raw", [](const Picture& p) { return p.head.holdsBytes(6); }},
        {".sav",
            [](const Picture& p) {
                return p.head.is(0, {0x4A, 0x47});
            }},
        {".shp", [](const Picture& p) { return p.head.begins("CCmF"); }},
        {".sid", [](const Picture& p) { return p.context.modules.hasMrsidHelper != 0; }},
        {".skn",
            [](const Picture& p) {
                const FileHead& h = p.head;
                return h.holdsBytes(6)
                    && (h.is(1, {'P', 'N', 'G'}) || h.is(0, {0x56, 0x54, 0x49})
                        || h.is(0, {0xFF, 0xFF}));
            }},
        {".smp",
            [](const Picture& p) {
                return p.head.is(2, {0x58, 0x69}) || p.head.is(0, {0x49, 0x49});
            }},
        {".sys", [](const Picture& p) { return p.head.begins("BM", true); }},
        {".wwe",
            [](const Picture& p) { return p.head.holdsBytes(10) && p.head.begins("SCH", true); }},
        {".xif",
            [](const Picture& p) {
                const FileHead& h = p.head;
                return h.holdsBytes(80)
                    && (h.spells(8, "XEROX DIFF", true) || h.spells(8, "GIF", true));
            }},
    };
    return tests;
}

// These ask the modules, not the file.
bool needsFile(std::string_view lower)
{
    return lower != ".djvu" && lower != ".sid";
}

bool isPicture(
    const std::filesystem::path& path, const std::string& lower, const IdentifyContext& context)
{
    if (lower.empty())
        return true;
    if (lower.starts_with(".aim") || lower.starts_with(".aip") || lower.starts_with(".alb"))
        return true;
    const ExtensionRow* row = findExtension(lower);
    if (!row)
        return false;
    if (has(row->in, In::Images))
        return true;
    if (!has(row->in, In::ImagesByContent))
        return false;
    const PictureTest test = pictureTests().at(row->extension);
    // The user's registry hives are never pictures, and are not opened.
    if (lower == ".dat" && startsWithNoCase(path.filename().string(), "ntuser"))
        return false;
    const Picture picture{path, context, needsFile(lower) ? FileHead::read(path) : FileHead()};
    return test(picture);
}

bool holdsPictures(const std::filesystem::path& path, const std::string& lower)
{
    const ExtensionRow* row = lower.empty() ? nullptr : findExtension(lower);
    if (!row)
        return false;
    if (has(row->in, In::Resources))
        return true;
    if (!has(row->in, In::ResourcesByContent))
        return false;
    const FileHead head = FileHead::read(path, 512);
    return head.begins("Vallen", true) || head.begins("BM", true) || head.holds("PNG", 512)
        || head.holds("JFIF", 512);
}

} // namespace

bool isListed(const std::filesystem::path& path, Category category, const IdentifyContext& context)
{
    const std::string lower = lowerAscii(extensionOf(path.native()));
    const ExtensionRow* row = lower.empty() ? nullptr : findExtension(lower);
    const auto listedBy = [&](In flag) { return row && has(row->in, flag); };
    if (category != Category::Resources && row && row->route == Route::NotConvertible)
        return false;
    switch (category) {
    case Category::Images:
        return isPicture(path, lower, context);
    case Category::Audio:
        return lower.empty() || listedBy(In::Audio);
    case Category::Video:
        return listedBy(In::Video);
    case Category::Text:
        return lower.empty() || listedBy(In::Text);
    case Category::Resources:
        return holdsPictures(path, lower);
    }
    return false;
}

} // namespace zel::core
