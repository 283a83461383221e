// The image target list: for each row, what is written and by which writer. The extensions and
// numbers repeat the program's format tables until those are shared from the application core;
// the writing columns are this engine's own.
#pragma once

#include <span>
#include <string_view>

namespace zel::convert {

enum class WriterKind
{
    Magick, // ImageMagick with the named coder
    Netpbm, // a netpbm program that reads PNM on its input and writes the target
    Pdf, // our own PDF writer
    PostScript, // our PDF through Ghostscript's ps2write
    EPS, // our PDF through Ghostscript's eps2write
    Digifax, // our PDF through Ghostscript's dfaxhigh
    Unavailable, // nothing here writes it
};

struct TargetRow
{
    int index; // the row of the image target list
    int formatNumber;
    std::string_view extension;
    std::string_view name; // the list's name where it is not the extension
    WriterKind writer;
    std::string_view coder; // ImageMagick coder, or the netpbm program
    std::string_view arguments; // the netpbm program's own words; PostScript: the level
    int width; // a size the format requires (stretched to it), 0 for any
    int height;
    int colours; // at most this many colours, 0 for any (2: black and white)
    std::string_view unavailableBecause;
};

std::span<const TargetRow> imageTargets();

// The row of the list, or null.
const TargetRow* imageTarget(int index);

// The first row with this extension (".tif" gives TIFF, not pyramid TIFF), or null.
const TargetRow* imageTargetByExtension(std::string_view extension);

} // namespace zel::convert
