// What Zgraphc reads and writes, by extension, for the picture loader and the conversion engine:
// each row gives the reader (bytes to picture) and the writer (picture to bytes) of one extension,
// either of them null where the library only goes one way. Only converters that this version holds
// are listed. Each codec's file adds the rows of its own converters (FormatRows), so a new format
// is written in one file.
#pragma once

#include "imageconv/frame/Frame.h"

#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>

namespace zel::imageconv {

using FrameWalk
    = Status (*)(Bytes file, const std::function<Status(int, const Raster&)>& take, int from);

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
    // Films: every frame from `from` (counted from 1) to `take`, decoding the film once.
    FrameWalk eachFrame = nullptr;
    // True for a file that is surely of this format: then the reader's refusal is final, and no
    // other reader is given the file.
    bool (*owns)(Bytes head) = nullptr;
    // The most pixels that one byte of the file can give (Converter::densest, stated or not).
    double densest = unstatedDensity;
    // A reader that also takes files beside the picture (a palette), given the picture's path.
    PathReadFunction readPath = nullptr;
};

// A row as a codec's file gives it: its converters, either of them null, and what else the
// format's Format carries.
struct FormatRow
{
    std::string_view extension; // lower case, with its dot
    const Converter* reader = nullptr;
    const Converter* writer = nullptr;
    bool (*owns)(Bytes head) = nullptr;
    Result<int> (*countFrames)(Bytes file) = nullptr;
    Result<Raster> (*readFrame)(Bytes file, int frame) = nullptr;
    FrameWalk eachFrame = nullptr;
};

// Adds rows to the table. A codec's file holds one at namespace scope, which runs when the library
// is loaded, before anyone asks for the table:
//     const FormatRows rows{{".xyz", &XYZtoPPM, &PPMtoXYZ}};
struct FormatRows
{
    FormatRows(std::initializer_list<FormatRow> rows);
};

// Every row of a converter that this version holds, in the order of extensions.
std::span<const Format> formats();

// The row of an extension (any case, with its dot); null when the library does not know it.
const Format* findFormat(std::string_view extension);

} // namespace zel::imageconv
