// The writer table: for a row of the target lists (core/formats), what writes it and what the
// format requires of the picture. ImageMagick rows name their coder in the format table; rows of
// ours are found here by their writer id, and other rooms add theirs with registerWriter.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"
#include "core/formats/TargetTables.h"
#include "core/formats/Writers.h"
#include "magick/Image.h"

#include <functional>
#include <string>
#include <string_view>

namespace zel::convert {

struct TargetOptions;

enum class WriterKind
{
    Magick, // ImageMagick with the named coder
    Png, // our own PNG writer, on libpng
    Netpbm, // a netpbm program that reads PNM on its input and writes the target
    Pdf, // our own PDF writer
    PostScript, // our own PostScript document, a page a frame
    GhostscriptPostScript, // our PDF through Ghostscript's ps2write
    EPS, // our own encapsulated PostScript
    Digifax, // our PDF through Ghostscript's dfaxhigh
    Yuv, // our own planar YUV
    Registered, // a writer that another room registered
    Unavailable, // nothing here writes it
};

// Encodes a whole picture list (or one frame) into the bytes of one file.
using EncodeFunction
    = std::function<Result<ByteBuffer>(const magick::Image& frames, const TargetOptions& options)>;

struct WriterRow
{
    int formatNumber = 0;
    std::string extension;
    WriterKind writer = WriterKind::Unavailable;
    std::string coder; // ImageMagick coder, or the netpbm program
    std::string arguments; // the netpbm program's own words; Ghostscript's PostScript: the level
    int width = 0; // a size the format requires (stretched to it), 0 for any
    int height = 0;
    int colours = 0; // at most this many colours, 0 for any (2: black and white)
    std::string compression; // a compression the format requires
    bool frames = false; // a registered writer that keeps every frame
    EncodeFunction encode; // for Registered
    std::string unavailableBecause;
};

// What writes a row of the target lists.
WriterRow writerFor(const core::TargetRow& row);

// Adds (or replaces) the writer with this id; `keepsFrames` when it takes a whole list.
void registerWriter(std::string id, EncodeFunction encode, bool keepsFrames = false);

// Marks in `registry` every writer id that this engine can write.
void addWriterIds(core::WriterRegistry& registry);

} // namespace zel::convert
