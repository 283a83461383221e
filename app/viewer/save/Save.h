// Writing the viewed picture: the formats of the save-as list with the coder that writes each, the
// rule for saving in place, and the write itself, which goes beside the target and replaces it only
// when the file is whole.
#pragma once

#include "base/Result.h"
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
};

std::span<const SaveFormat> saveFormats();
// True when this build can write the row's format.
bool canWrite(const SaveFormat& format);

// The coder that writes the document back into its own file, or "" when the file cannot be
// replaced by one picture in its own format (several frames, a document, a format we do not
// write); Save then asks for a new name instead.
std::string inPlaceCoder(const Document& document);

// Writes one picture to `target` with the coder; the target keeps its bytes when this fails.
Status writePicture(const QImage& picture, const std::filesystem::path& target,
    const std::string& coder, int quality = 0);

// "1.46 KB" for 1500 bytes, "1.00 KB" for 1029: whole kilobytes and two decimals, truncated.
std::string kilobytesText(uint64_t bytes);

} // namespace zel::viewer
