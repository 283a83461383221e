/*
 * Finds the writer for a target row and the demands its format makes on the picture, and reports
 * which writer ids can be used on this machine. The answers come from two fixed tables and from a
 * registry that is filled at run time behind a mutex. writerFor branches on the kind of writer the
 * target row names; for our own writers it asks the registry first and the fixed table second.
 * addWriterIds draws on the same two sources and adds the sound, film and text routes. Both call
 * registerOwnCodecs before they look anything up.
 */
#include "convert/WriterTable.h"

#include "convert/AudioRoute.h"
#include "convert/GimpWriter.h"
#include "convert/ModuleReaders.h"
#include "convert/OutsideWriters.h"
#include "convert/OwnCodecs.h"
#include "convert/TextRoute.h"
#include "convert/VideoRoute.h"

#include "base/ChildProcess.h"

#include <array>
#include <map>
#include <mutex>

namespace zel::convert {

namespace {

// The views point at string literals and the table is constexpr, so pointers and references to its
// rows stay valid for the whole run.
struct OwnRow
{
    // Matched whole against a target row's writer name, or against "imageconv" plus the extension
    // for rows that name a program.
    std::string_view id;
    WriterKind writer;
    std::string_view coder;
    std::string_view arguments;
    // constrained() in Writers.cpp tests the width alone and then takes both sides from the row,
    // so a row with a width needs a height too.
    int width;
    int height;
    // A count above 0 overrides the user's own and stops depthFor from raising the samples to 16
    // bits.
    int colours;
    // For ImageMagick rows a value here overrides the user's choice: "None" keeps the .bga bitmap
    // uncompressed, while "" leaves the choice to the options.
    std::string_view compression;
};

// Writers of ours by id. Fixed sizes and colour counts are those the formats themselves require.
constexpr std::array ownRows{
    OwnRow{"imageconv.2bp", WriterKind::Magick, "BMP3", "", 16, 16, 2, ""},
    OwnRow{"imageconv.atk", WriterKind::Netpbm, "pbmtoatk", "", 0, 0, 0, ""},
    OwnRow{"imageconv.cmu", WriterKind::Netpbm, "pbmtocmuwm", "", 0, 0, 0, ""},
    OwnRow{"imageconv.epson", WriterKind::Netpbm, "pbmtoepson", "", 0, 0, 0, ""},
    OwnRow{"digifax", WriterKind::Digifax, "", "", 0, 0, 0, ""},
    OwnRow{"imageconv.g3n", WriterKind::Magick, "TIFF", "", 0, 0, 2, "Fax"},
    OwnRow{"imageconv.lbm", WriterKind::Netpbm, "ppmtoilbm", "", 0, 0, 0, ""},
    OwnRow{"imageconv.mac", WriterKind::Netpbm, "pbmtomacp", "", 576, 720, 0, ""},
    OwnRow{"imageconv.mda", WriterKind::Netpbm, "pbmtomda", "", 0, 0, 0, ""},
    OwnRow{"imageconv.mgr", WriterKind::Netpbm, "pbmtomgr", "", 0, 0, 0, ""},
    OwnRow{"imageconv.mrf", WriterKind::Netpbm, "pbmtomrf", "", 0, 0, 0, ""},
    OwnRow{"imageconv.neo", WriterKind::Netpbm, "ppmtoneo", "", 320, 200, 16, ""},
    OwnRow{"imageconv.ngg", WriterKind::Netpbm, "pbmtonokia", "-fmt NGG", 72, 14, 0, ""},
    OwnRow{"imageconv.nol", WriterKind::Netpbm, "pbmtonokia", "-fmt NOL", 72, 14, 0, ""},
    OwnRow{"imageconv.npm", WriterKind::Png, "PNG", "", 0, 0, 2, ""},
    OwnRow{"imageconv.pi1", WriterKind::Netpbm, "ppmtopi1", "", 320, 200, 16, ""},
    OwnRow{"imageconv.pi3", WriterKind::Netpbm, "pbmtopi3", "", 640, 400, 2, ""},
    OwnRow{"imageconv.pm", WriterKind::Magick, "XPM", "", 0, 0, 0, ""},
    OwnRow{"imageconv.spu", WriterKind::Netpbm, "ppmtospu", "", 320, 200, 0, ""},
    OwnRow{"imageconv.stw", WriterKind::Magick, "TIFF", "", 0, 0, 0, ""},
    // ".bga" and ".vga" are uncompressed Windows bitmaps under other names; ".iax" is 8-bit grey
    // without a header.
    OwnRow{"gbm.bga", WriterKind::Magick, "BMP3", "", 0, 0, 0, "None"},
    OwnRow{"gbm.vga", WriterKind::Magick, "BMP3", "", 0, 0, 0, "None"},
    OwnRow{"gbm.iax", WriterKind::Magick, "GRAY", "", 0, 0, 0, ""},
    OwnRow{"gbm.iff", WriterKind::Netpbm, "ppmtoilbm", "", 0, 0, 0, ""},
    OwnRow{"gbm.img", WriterKind::Netpbm, "pbmtogem", "", 0, 0, 0, ""},
    OwnRow{"imageconv.rle", WriterKind::Netpbm, "pnmtorle", "", 0, 0, 16, ""},
    OwnRow{"pdf", WriterKind::Pdf, "", "", 0, 0, 0, ""},
    OwnRow{"postscript-1", WriterKind::PostScript, "", "", 0, 0, 0, ""},
    OwnRow{"postscript-2", WriterKind::GhostscriptPostScript, "", "2", 0, 0, 0, ""},
    OwnRow{"postscript-3", WriterKind::GhostscriptPostScript, "", "3", 0, 0, 0, ""},
    OwnRow{"eps", WriterKind::EPS, "", "", 0, 0, 0, ""},
};

// ImageMagick rows whose format asks a fixed size or a reduced palette of the picture.
struct MagickConstraint
{
    int formatNumber;
    std::string_view extension;
    int width;
    int height;
    int colours;
};

// Number and extension must both match: format 62 under another extension than .dat keeps its size
// free.
constexpr std::array magickConstraints{
    MagickConstraint{62, ".dat", 96, 96, 0},
    MagickConstraint{4, ".tbn", 64, 64, 0},
    MagickConstraint{156, ".sys", 320, 400, 256},
};

struct Registered
{
    EncodeFunction encode;
    // When false, encodeTarget hands the writer one frame at a time: the last one, or each in turn
    // for numbered files.
    bool frames = false;
};

struct Registry
{
    std::mutex lock;
    // The transparent std::less<> lets a lookup compare other string types without building a
    // std::string.
    std::map<std::string, Registered, std::less<>> writers;
};

// The local static is built on first use, so a registration made while other files' globals are
// still being set up finds it ready.
Registry& registry()
{
    static Registry instance;
    return instance;
}

const OwnRow* ownRow(std::string_view id)
{
    for (const OwnRow& row : ownRows)
        if (row.id == id)
            return &row;
    return nullptr;
}

bool ownRowReady(const OwnRow& row)
{
    // For these rows the coder is the program's name, so the row is ready when that program is
    // found.
    if (row.writer == WriterKind::Netpbm)
        return !findProgram(std::string(row.coder)).empty();
    // Both kinds write a PDF first and pass it through Ghostscript.
    if (row.writer == WriterKind::GhostscriptPostScript || row.writer == WriterKind::Digifax)
        return !findProgram("gs").empty();
    if (row.writer == WriterKind::Magick)
        return magick::canWrite(row.coder);
    return true;
}

// The writer, its coder or program and the sizes and colours the format needs, from our row.
void takeOwnRow(WriterRow& writer, const OwnRow& own)
{
    writer.writer = own.writer;
    writer.coder = std::string(own.coder);
    writer.arguments = std::string(own.arguments);
    writer.width = own.width;
    writer.height = own.height;
    writer.colours = own.colours;
    writer.compression = std::string(own.compression);
}

} // namespace

WriterRow writerFor(const core::TargetRow& row)
{
    // This must stay ahead of the locked block below: registerWriter takes the same mutex, which
    // is not recursive.
    registerOwnCodecs();
    // The kind starts as Unavailable, so the early returns need only set the reason, which
    // encodeTarget gives as its error.
    WriterRow writer;
    writer.formatNumber = core::formatNumber(row.number);
    writer.extension = std::string(row.extension);
    switch (row.writer.kind) {
    case core::WriterKind::Unavailable:
        writer.unavailableBecause = std::string(row.writer.name);
        return writer;
    case core::WriterKind::Magick:
        writer.coder = std::string(row.writer.name);
        if (writer.coder == "MPC") {
            writer.unavailableBecause = "MPC keeps its pixels in a second cache file that only "
                                        "ImageMagick itself reads, so no file of its own is made";
            return writer;
        }
        // ImageMagick's YUV coder writes to files only; the planar layout is written here. PNG
        // is ours too, because ImageMagick writes one PNG picture at a time in a process.
        writer.writer = writer.coder == "YUV" ? WriterKind::Yuv
            : writer.coder == "PNG"           ? WriterKind::Png
                                              : WriterKind::Magick;
        // "2x1" halves the colour planes across only. A 4 by 4 picture then takes 16 + 8 + 8 = 32
        // bytes, against 16 + 4 + 4 = 24 without it.
        if (writer.formatNumber == 726)
            writer.arguments = "2x1";
        for (const MagickConstraint& constraint : magickConstraints)
            if (constraint.formatNumber == writer.formatNumber
                && constraint.extension == row.extension) {
                writer.width = constraint.width;
                writer.height = constraint.height;
                writer.colours = constraint.colours;
            }
        return writer;
    case core::WriterKind::Program: {
        // A netpbm program; the row of our own keeps the sizes and colours the format needs.
        if (const OwnRow* own = ownRow("imageconv" + std::string(row.extension))) {
            // Our row's kind and coder win over the program the target row names: ".neo" finds
            // "imageconv.neo" and so gets 320 by 200 and 16 colours.
            takeOwnRow(writer, *own);
        } else {
            writer.writer = WriterKind::Netpbm;
            writer.coder = std::string(row.writer.name);
        }
        // The target row's words replace those of our row and are not added to them.
        if (!row.writer.arguments.empty())
            writer.arguments = std::string(row.writer.arguments);
        return writer;
    }
    case core::WriterKind::Own:
        break;
    }
    {
        // The braces release the lock before the fixed table is searched, which needs none.
        Registry& shared = registry();
        const std::lock_guard guard(shared.lock);
        const auto found = shared.writers.find(row.writer.name);
        // A registered writer hides a row of the fixed table with the same id.
        if (found != shared.writers.end()) {
            writer.writer = WriterKind::Registered;
            // The function is copied, so it runs later without the lock, and a replacement
            // registered meanwhile does not change this row.
            writer.encode = found->second.encode;
            writer.frames = found->second.frames;
            return writer;
        }
    }
    const OwnRow* own = ownRow(row.writer.name);
    if (!own) {
        // substr(1) drops the dot and throws on an empty extension, so a target row must have one.
        writer.unavailableBecause = std::string(row.extension.substr(1))
            + " files cannot be written yet (no writer " + std::string(row.writer.name) + ")";
        return writer;
    }
    takeOwnRow(writer, *own);
    return writer;
}

void registerWriter(std::string id, EncodeFunction encode, bool keepsFrames)
{
    Registry& shared = registry();
    const std::lock_guard guard(shared.lock);
    // The last registration of an id wins, its frames flag included.
    shared.writers.insert_or_assign(std::move(id), Registered{std::move(encode), keepsFrames});
}

void addWriterIds(core::WriterRegistry& ids)
{
    registerOwnCodecs();
    // The check goes in as a callback; capturing the row by reference is sound because the table
    // outlives every caller.
    for (const OwnRow& row : ownRows)
        ids.add(std::string(row.id), [&row] { return ownRowReady(row); });
    Registry& shared = registry();
    // The guard lasts to the end of the function, so nothing called in the loops below may call
    // registerWriter or writerFor: the thread would wait for itself.
    const std::lock_guard guard(shared.lock);
    for (const auto& [id, writer] : shared.writers) {
        if (id == "jpm.jpm")
            ids.add(id, jpmModuleInstalled); // an optional module does the coding
        else if (id == "ecw.ecw")
            ids.add(id, ecwWriterReady); // an outside compressor does
        else if (id == "gimp.xcf")
            ids.add(id, gimpInstalled); // GIMP does
        else
            ids.add(id);
    }
    // The sound route encodes the audio and video rows whose ids it knows.
    for (const core::Category category : {core::Category::Audio, core::Category::Video})
        for (const core::TargetRow& row : core::targetRows(category))
            if (row.writer.kind == core::WriterKind::Own
                && (soundTarget(row.writer.name) || filmTarget(row.writer.name, {})))
                ids.add(std::string(row.writer.name));
    // Only text rows that name a writer of our own, and whose name the text route knows, are
    // marked.
    for (const core::TargetRow& row : core::targetRows(core::Category::Text))
        if (row.writer.kind == core::WriterKind::Own && writesText(row.writer.name))
            ids.add(std::string(row.writer.name));
}

} // namespace zel::convert
