// The frame that every converter of Zgraphc follows: a reader turns the bytes of a file into a
// Raster, a writer turns a Raster into the bytes of a file, and a Converter names the pair together
// with the form its file output takes. File mode and memory mode share the same reader; nothing
// outlives a call.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace zel::imageconv {

namespace fs = std::filesystem;

using ReadFunction = Result<Raster> (*)(Bytes file);
using WriteFunction = Result<ByteBuffer> (*)(const Raster& picture);
// A file straight to another file's bytes, for formats whose samples a Raster would rescale.
using TranscodeFunction = Result<ByteBuffer> (*)(Bytes file);
// A reader that needs more than the file's bytes (a palette file beside it).
using PathReadFunction = Result<Raster> (*)(const fs::path& file);
// A conversion that writes files of its own (a film's frames).
using FileFunction = Status (*)(const fs::path& source, const fs::path& target);

// What an ImageBlob holds: a complete picture file as it would lie on a disk.
enum class BlobKind
{
    Pnm, // raw PBM, PGM, PPM or PAM
    Bmp, // a Windows bitmap (camera thumbnails)
    Tga, // a Targa file (brushes)
};

// One picture file in memory, owned by whoever holds it.
struct ImageBlob
{
    BlobKind kind = BlobKind::Pnm;
    ByteBuffer bytes;
};

// How a reader's picture is written to a file: the PNM form of its format's description.
struct PnmForm
{
    bool plain = false; // P1-P3 instead of P4-P6
    std::string_view comment = "Created by Zelmorand"; // empty: no comment line
    int maxval = 255; // 8-bit samples are scaled to 0..maxval
};

// A converter of the library. A reader has `read`; a writer has `write` (it takes any picture and
// refuses what its format cannot hold). A reader whose output is not a PNM file (camera
// thumbnails, brushes) names its encoder in `encode`.
struct Converter
{
    std::string_view name;
    ReadFunction read = nullptr;
    WriteFunction write = nullptr;
    PnmForm form = {};
    WriteFunction encode = nullptr;
    BlobKind encodedKind = BlobKind::Pnm;
    // Exact paths: the reader's file output (and ImageBlob) from the source's bytes, and the
    // writer's file from a PNM source's bytes, both keeping the sample range.
    TranscodeFunction readExact = nullptr;
    TranscodeFunction writeExact = nullptr;
    FileFunction convertFile = nullptr;
    PathReadFunction readPath = nullptr;
    // The most pixels that one byte of the file can give at the coding's densest (a fraction for
    // samples stored whole, the longest run of a byte for run lengths); 0 is `unstatedDensity`.
    double densest = 0;

    bool available() const { return read != nullptr || write != nullptr; }
};

// The density that a reader which states none is held to: runs of a byte over a thousand pixels.
constexpr double unstatedDensity = 1024;

// The density that `reader` is held to.
double densestOf(const Converter& reader);

// Runs `reader` on a file's bytes under its own density (see DecodeScope), for a reader that
// chooses another by content.
Result<Raster> readBounded(const Converter& reader, Bytes file);

// The bytes a reader's file output holds: the PNM form of `converter`, or its own encoder.
Result<ByteBuffer> fileBytes(const Converter& converter, const Raster& picture);

// The ImageBlob of a reader: raw PNM, or the converter's own encoding.
Result<ImageBlob> blobOf(const Converter& converter, const Raster& picture);

// Reads a source file whole and runs a reader on it; the error names the file.
Result<Raster> readPicture(const Converter& converter, const fs::path& source);

// File mode of a reader: source file to a target file written atomically (a failed conversion
// leaves the target as it was).
Status readToFile(const Converter& converter, const fs::path& source, const fs::path& target);

// File mode of a writer: a picture file that the library reads (PNM as a rule) to the target.
Status writeFromFile(const Converter& converter, const fs::path& source, const fs::path& target);

// Copies of a picture in the kinds that writers ask for.
Raster asBitmap(const Raster& picture); // Bit: ink where the colour is darker than mid grey
Raster asGray(const Raster& picture); // Gray8
Raster asRgb(const Raster& picture); // Rgb8

// Refuses sizes that a 16-bit field of a file cannot hold.
Status checkSixteenBitSize(const Raster& picture, std::string_view format);

} // namespace zel::imageconv
