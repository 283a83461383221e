// The two dispatchers: a pair of file extensions chooses a file-to-file converter, and one
// extension chooses the reader that gives the viewer an ImageBlob.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"
#include "imageconv/frame/Frame.h"

#include <filesystem>

namespace zel::imageconv {

// The converter for a source and a target; null with `problem` set when no row matches or the
// source cannot be read for its content test.
const Converter* pairConverter(const fs::path& source, const fs::path& target, Status& problem);

// Converts a source file to a target file by their extensions. A failure leaves the target as it
// was.
Status convertPair(const fs::path& source, const fs::path& target);

// The view reader for a path whose bytes are `file`; null when no extension test matches.
const Converter* viewConverter(const fs::path& path, Bytes file);
bool hasViewReader(const fs::path& path);

// Reads a picture for viewing.
Result<ImageBlob> viewPicture(const fs::path& path);

// ".pic" files of five formats, told apart by their first 256 bytes. A colour target leaves out
// the monochrome Psion reader, which only a bitmap target or the viewer reaches.
enum class PicTarget
{
    Colour,
    View,
};
const Converter& picReaderFor(Bytes head, PicTarget target);

} // namespace zel::imageconv
