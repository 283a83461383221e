// The target tables: one row for each entry of a category's target list, in list order, so that
// a list index is a row index. A row says what is written (FormatNumber and extension), by whom
// (an ImageMagick coder, a writer of ours, or nobody and why), which options dialog its button
// opens and whether the whole selection may go into one file.
#pragma once

#include "core/formats/Category.h"
#include "core/formats/FormatNumber.h"

#include <span>
#include <string_view>

namespace zel::core {

enum class WriterKind
{
    Magick, // an ImageMagick coder, named explicitly
    Own, // a writer of ours, found by its id in the writer registry
    Program, // an outside program on PATH; a picture program reads a portable anymap
    Unavailable, // nothing on this system writes it; the name says why
};

struct Writer
{
    WriterKind kind;
    std::string_view name; // the coder, the writer id, the program, or the reason
    std::string_view arguments = {}; // the program's own words
};

constexpr Writer magick(std::string_view coder)
{
    return {WriterKind::Magick, coder};
}
constexpr Writer own(std::string_view id)
{
    return {WriterKind::Own, id};
}
constexpr Writer program(std::string_view name, std::string_view arguments = {})
{
    return {WriterKind::Program, name, arguments};
}
constexpr Writer unavailable(std::string_view reason)
{
    return {WriterKind::Unavailable, reason};
}

// The options dialog that a target row's button opens.
enum class OptionsDialog
{
    None,
    AsciiArt,
    Avi,
    Bmp,
    Ecw,
    Eps,
    FlashPix,
    Gif,
    Icon,
    Iff,
    Jpeg,
    Jpeg2000,
    Jpm,
    Lbm,
    Miff,
    Mp3,
    Mpeg, // MPEG from pictures
    MpegEncoder, // MPEG from films
    Pdf,
    Png,
    Pnm,
    Swf,
    Targa,
    Tiff,
    Wav,
    WindowsLogo,
};

struct TargetRow
{
    std::string_view text; // the list entry as shown
    FormatNumber number;
    std::string_view extension; // lower case, with its dot
    Writer writer;
    OptionsDialog dialog;
    bool multiFrame; // the selection may be written into one file
};

// The rows of a category's target list; the resources category shares the image rows.
std::span<const TargetRow> targetRows(Category category);

// The row at a list index, or null when the index is outside the list.
const TargetRow* targetRow(Category category, int index);

} // namespace zel::core
