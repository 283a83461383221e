/*
 * Works out what can be said about a file extension by combining the extension table, the target
 * rows, the loader's list of readers and two fixed tables of exceptions. supportOf is the main
 * entry: it takes the set built by writableExtensions, judges pictures and resources first by the
 * readers that claim them, then hands sounds and films to mediaSupportOf, and last looks at text.
 * unreadReasonOf supplies the wording when no reader claims a picture. Files are stood for by
 * names made up from the extension, and the functions share nothing but constant tables.
 */
#include "convert/Capabilities.h"

#include "convert/AudioRoute.h"
#include "convert/Loader.h"
#include "convert/ModuleReaders.h"
#include "convert/VideoRoute.h"
#include "convert/WriterTable.h"
#include "core/formats/ExtensionTable.h"
#include "core/formats/TargetTables.h"
#include "core/formats/Writers.h"
#include "readers/ChildReaders.h"

#include <algorithm>

namespace zel::convert {

// Several rows may share an extension; the set keeps it once, and one available row is enough to
// count it as written.
std::set<std::string> writableExtensions()
{
    // isAvailable judges each row against this registry, so the writer ids must be added before
    // the loop starts.
    core::WriterRegistry writers;
    addWriterIds(writers);
    std::set<std::string> extensions;
    for (auto category : {core::Category::Audio, core::Category::Video, core::Category::Images,
             core::Category::Text})
        for (const core::TargetRow& row : core::targetRows(category))
            if (core::isAvailable(row, writers))
                extensions.insert(std::string(row.extension));
    return extensions;
}

namespace {

// A row of an exception table. The views own no text, so they must point at literals or constants
// that live as long as the program.
struct NotRead
{
    // Compared exactly, so it has to be lower case with its dot; "APE" or "ape" would never match
    // ".ape".
    std::string_view extension;
    std::string_view reason; // empty: no program here makes such a file to try it
};

// Has a meaning only in notRead, where mediaSupportOf turns it into Reading::Unproved. In
// unreadPictures it would be passed on as a blank reason.
constexpr std::string_view unproved;

// The sounds and films that their routes take but that nothing here reads, or that no file made
// here could prove either way.
// clang-format off
constexpr NotRead notRead[] = {
    {".acm", unproved},
    {".act", unproved},
    {".afx", unproved},
    {".ape", unproved},
    {".asx", "a list of addresses, not a sound: its entries are not fetched"},
    {".bnk", unproved},
    {".dct", unproved},
    {".dls", unproved},
    {".dwd", unproved},
    {".eas", unproved},
    {".fla", unproved},
    {".fzv", unproved},
    {".g721", "raw G.721 states neither its rate nor its coding, and no reader here takes it"},
    {".g723", "no reader here recognises raw G.723.1 under this name"},
    {".gig", unproved},
    {".gtg", unproved},
    {".its", unproved},
    {".ksf", unproved},
    {".mpc", unproved},
    {".pcm", "bare samples under a name that no reader here takes, with nothing to recognise"},
    {".pat", unproved},
    {".s", unproved},
    {".sam", "bare samples under a name that no reader here takes, with nothing to recognise"},
    {".scm", unproved},
    {".sd2", unproved},
    {".sdx", unproved},
    {".swa", unproved},
    {".uax", unproved},
    {".vag", unproved},
    {".vap", unproved},
    {".wa!", unproved},
    {".xi", unproved},
};
// clang-format on

constexpr std::string_view groupFour
    = "Group 4 pages in the writing program's own wrapper, which no reader here unwraps";
constexpr std::string_view calculator
    = "a calculator's picture variable whose layout no reader here knows";
constexpr std::string_view paintShop
    = "PaintShop Pro files: no program here writes one to prove a reader on";

// Pictures that go to ImageMagick, which has no coder for them, and whose reason is more than
// that their layout is not known here.
// clang-format off
constexpr NotRead unreadPictures[] = {
    {".73i", calculator}, {".82i", calculator}, {".83i", calculator}, {".85i", calculator},
    {".85s", calculator}, {".86i", calculator}, {".8xi", calculator},
    {".acc", groupFour}, {".afp", groupFour}, {".att", groupFour}, {".c4", groupFour},
    {".cit", groupFour}, {".dsi", groupFour}, {".gn", groupFour}, {".imt", groupFour},
    {".itg", groupFour}, {".lda", groupFour}, {".ncr", groupFour}, {".ovl", groupFour},
    {".scn", groupFour}, {".tg4", groupFour},
    {".emf", "ImageMagick draws Windows metafiles only in its Windows build, and Debian ships no "
             "library that draws them"},
    {".emz", "ImageMagick draws Windows metafiles only in its Windows build, and Debian ships no "
             "library that draws them"},
    {".fpx", "FlashPix needs its own library, which Debian does not ship"},
    {".jb2", "ImageMagick here reads JBIG1 only, and no program here writes JBIG2 to prove "
             "another reader on"},
    {".pgf", "Debian's PGF library comes with neither a program nor an ImageMagick coder"},
    {".pcl", "ImageMagick draws PCL pages only through a PCL interpreter, and Debian packages none"},
    {".psp", paintShop}, {".pspframe", paintShop}, {".pspmask", paintShop},
    {".pspshape", paintShop}, {".psptube", paintShop},
    {".qtif", "QuickTime pictures wrap their data in atoms that no reader here unwraps"},
};
// clang-format on

} // namespace

// Why no reader here takes files of a picture's extension, by the route that they would take.
std::string_view unreadReasonOf(const core::ExtensionRow& row)
{
    using R = core::Route;
    // supportOf comes here only after no reader has claimed the extension, and answers Route::Misc
    // itself.
    switch (row.route) {
    case R::ImageLibrary:
        // The table is searched under this route alone, so an entry for an extension with another
        // route would have no effect.
        for (const NotRead& each : unreadPictures)
            if (each.extension == row.extension)
                return each.reason;
        return "ImageMagick has no coder for it, and no layout of it is known here";
    case R::ImageConverter:
    case R::Gbm:
        return "our converters have no reader of it";
    case R::Mwgfx:
        return "it needs the vendor's Windows library mwgfx, which has no Linux build";
    case R::Bifs:
        return "it needs the Windows program bifsconw, which has no Linux build";
    case R::Pax:
        return "it needs the vendor's Windows library PAXIO, which has no Linux build";
    case R::CadDrawing:
        return "no reader of DWG drawings is packaged for Debian";
    case R::MrSid:
        return "no MrSID decoder is packaged for Debian";
    case R::Hdf:
        return "HDF files are written here, not read";
    case R::NotConvertible:
        return has(row.in, core::In::Resources) || has(row.in, core::In::ResourcesByContent)
            ? "a program or plug-in, not a picture: the resources category shows the pictures "
              "inside it"
            : "no reader here takes it";
    // Because of this default the compiler does not warn of a route added later; it gets this
    // general wording until it has a case of its own.
    default:
        return "no reader here takes it";
    }
}

// Leaves `written` false, since it does not know the writable set; supportOf fills it in.
std::optional<FormatSupport> mediaSupportOf(std::string_view extension)
{
    const core::ExtensionRow* row = core::findExtension(extension);
    using core::In;
    if (row == nullptr || !(has(row->in, In::Audio) || has(row->in, In::Video)))
        return std::nullopt;
    // Looked up before the routes, which would otherwise name a decoder for these too. For a
    // listed sound or film, ".ape" gives Unproved, while ".asx" gives No with its own reason.
    for (const NotRead& each : notRead)
        if (each.extension == extension)
            return each.reason.empty()
                ? FormatSupport{Reading::Unproved, {}, "no program here makes such a file to try"}
                : FormatSupport{Reading::No, {}, std::string(each.reason)};
    // Films are opened by FFmpeg, but for animated pictures; sounds by the route's decoder.
    if (!has(row->in, In::Audio)) {
        // A stem is put in front because std::filesystem takes a bare ".avi" for a file name
        // without an extension.
        const bool animation = isAnimatedPicture("file" + std::string(extension));
        return FormatSupport{Reading::Reads, animation ? "the picture loader" : "FFmpeg"};
    }
    // An extension listed as both sound and film also comes here, so the sound decoder is the one
    // named.
    const SoundDecoder decoder = soundDecoderOf("file" + std::string(extension));
    return FormatSupport{Reading::Reads, std::string(soundDecoderName(decoder))};
}

// The order of the tests matters: an extension listed among both pictures and sounds is answered
// as a picture. The caller passes `writable` in, so one set serves a whole list of extensions.
FormatSupport supportOf(std::string_view extension, const std::set<std::string>& writable)
{
    FormatSupport support;
    // Set before the first return, so even an extension missing from the table reports whether it
    // is written.
    support.written = writable.contains(std::string(extension));
    const core::ExtensionRow* row = core::findExtension(extension);
    if (row == nullptr)
        return support;
    using core::In;
    if (has(row->in, In::Images) || has(row->in, In::ImagesByContent) || has(row->in, In::Resources)
        || has(row->in, In::ResourcesByContent)) {
        // The loader's rows that take the extension; ImageMagick's last try by content takes
        // everything and so says nothing about the format.
        for (const std::string& name : readersFor("probe" + std::string(extension))) {
            // "embedded pictures" finds a picture inside the file and does not read the format
            // itself, so it must not lead to Reads.
            if (name == "ImageMagick" || name == "embedded pictures")
                continue;
            // The first name not passed over decides. If it is a module that lacks something, the
            // answer stays No with this reason, and names after it are not tried.
            if (const auto lacks = moduleReaderLacks(name)) {
                support.reason = "the optional module " + name + " needs " + *lacks
                    + ", which Debian does not ship";
                return support;
            }
            support.reading = Reading::Reads;
            support.reader = name;
            const readers::ChildRoute* route = readers::childRoute(extension);
            // "outside program" stands for several programs, so the child route supplies the
            // particular name. A route alone is not enough, as another reader may have come first.
            if (route && name == "outside program")
                support.reader = readers::readerName(*route);
            return support;
        }
        if (row->route == core::Route::Misc)
            support.reading = Reading::ThroughPreview;
        else
            support.reason = std::string(unreadReasonOf(*row));
        // A picture's extension that the sound or film category lists too: mediaSupportOf
        // tells of that side.
        return support;
    }
    if (auto media = mediaSupportOf(extension)) {
        // The media answer replaces `support` as a whole, so the flag found above has to be
        // carried over.
        media->written = support.written;
        return *media;
    }
    // Filled by position: reading, reader, reason, written. Reordering the fields of FormatSupport
    // would break this.
    if (has(row->in, In::Text))
        return {Reading::Reads, "text", {}, support.written};
    if (row->in == In::None)
        support.reason = "no category lists its files";
    // A row listed only in some other category ends here as No with a blank reason.
    return support;
}

} // namespace zel::convert
