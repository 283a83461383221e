// Writing the viewed picture: the formats of the save-as list with the coder that writes each, the
// rule for saving in place, and the write itself, which goes beside the target and replaces it only
// when the file is whole.
#pragma once

#include "base/Result.h"
#include "core/formats/TargetTables.h"
#include "core/settings/Settings.h"
#include "viewer/document/Document.h"

#include <QImage>

#include <filesystem>
#include <span>
#include <string>

namespace zel::viewer {

struct SaveFormat
{
    const char* text; // the list's row
    const char* extension;
    // What writes it: an ImageMagick coder, "QtPdf" for our own PDF writer, "" for none here.
    const char* coder;
    // The options of conversions to the format apply here too, and its options button opens them.
    bool options = false;
};

std::span<const SaveFormat> saveFormats();
// The row of the conversion's image targets that writes the format, or null.
const core::TargetRow* conversionRowOf(const SaveFormat& format);
// True when this build can write the row's format.
bool canWrite(const SaveFormat& format);
// Writes the picture as the row says: a format that has options, or no coder of its own, is
// written by the conversion's writer with the options stored in `settings`, as a batch writes it
// (which also decides what of the metadata the file keeps).
Status writeSaveFormat(const QImage& picture, const SaveFormat& format,
    const core::Settings& settings, const std::filesystem::path& target,
    const Metadata& metadata = {});

// The coder that writes the document back into its own file, or "" when the file cannot be
// replaced by one picture in its own format (several frames, a document, a format we do not
// write); Save then asks for a new name instead.
std::string inPlaceCoder(const Document& document);

// Writes one picture to `target` with the coder, and with the metadata where the format holds
// it; the target keeps its bytes when this fails.
Status writePicture(const QImage& picture, const std::filesystem::path& target,
    const std::string& coder, int quality = 0, const Metadata& metadata = {});

// "1.46 KB" for 1500 bytes, "1.00 KB" for 1029: whole kilobytes and two decimals, truncated.
std::string kilobytesText(uint64_t bytes);

} // namespace zel::viewer
