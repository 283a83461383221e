// What Zgraphc reads and writes, by extension, for the picture loader and the conversion engine:
// each row gives the reader (bytes to picture) and the writer (picture to bytes) of one extension,
// either of them null where the library only goes one way. Only converters that this version holds
// are listed.
#pragma once

#include "imageconv/frame/Frame.h"

#include <span>
#include <string_view>

namespace zel::imageconv {

struct Format
{
    std::string_view extension; // lower case, with its dot
    ReadFunction read = nullptr;
    WriteFunction write = nullptr;
    // What the reader's ImageBlob holds (the viewer's reader of this extension).
    BlobKind blobKind = BlobKind::Pnm;
    // Films (RoQ): how many frames the file holds, and one of them, counted from 0.
    Result<int> (*countFrames)(Bytes file) = nullptr;
    Result<Raster> (*readFrame)(Bytes file, int frame) = nullptr;
    // True for a file that is surely of this format: then the reader's refusal is final, and no
    // other reader is given the file.
    bool (*owns)(Bytes head) = nullptr;
};

std::span<const Format> formats();

// The row of an extension (any case, with its dot); null when the library does not know it.
const Format* findFormat(std::string_view extension);

} // namespace zel::imageconv
