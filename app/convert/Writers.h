// The writer table's one entry: a picture list and a target row give the bytes of every file to
// write. Nothing here touches the target folder; the engine writes the files aside and puts them
// in place.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"
#include "convert/WriterTable.h"
#include "core/settings/EcwOptions.h"
#include "core/settings/JpmOptions.h"
#include "core/settings/TxtOptions.h"
#include "documents/pdf/PdfWriter.h"
#include "magick/Image.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zel::convert {

// The names of the files that a source's pages or frames become: "name_0000.ext" and on for
// frames, "name_00001.ext" for a document's pages and "name_001.ext" for a TIFF's; with `bare`
// (the preference for plain numbers) "name1.ext" and on; HDF pages are "name0000.ext" and on.
struct Numbering
{
    int digits = 4; // the number's width, zero-padded after an underscore
    int first = 0; // the number of the first file
    bool bare = false; // the number alone, straight after the name
    bool joined = false; // the zero-padded number straight after the name, without underscore
};

// The options of one target, taken from the settings for each call and never written back.
struct TargetOptions
{
    int quality = 0; // 0: the coder's default
    int colours = 0; // at most this many colours; 0 (and 255, "true colour") keep them all
    int depth = 8; // bits a sample, 1 for black and white where the format keeps it so
    // A picture read from a file of more than 8 bits a sample is written with 16 where the row's
    // format holds them, unless the options chose a depth, a layout or colours of their own.
    bool depthOfSource = true;
    int sourceDepth = 8; // bits a sample of the file the picture was read from
    int width = 0; // stretch to this size when both are set
    int height = 0;
    std::string filter = "Lanczos"; // for that resize
    std::string compression; // ImageMagick's compression name, "" for the coder's default
    int gifDelay = 0; // hundredths of a second between frames, 0 keeps the source's
    bool gifLoop = true; // an animation that repeats (loop count 255)
    bool pagesToFiles = false; // a multi-frame source becomes one file a frame ...
    Numbering numbering; // ... named so
    bool pagesAlone = false; // ... also in a format that keeps frames (a document's pages)
    int iconSize = 32; // icon targets: width and height in pixels
    int iconBits = 8; // and bits per pixel (1, 4, 8, 24 or 32)
    PdfPage pdf;
    // What ImageMagick writes besides the pixels, and a coder of the row's own format that the
    // options choose ("PNG8", "PNG24" ...); all of it is set once here and acts once.
    std::string coder;
    std::vector<std::pair<std::string, std::string>> properties; // "comment", "label" ...
    bool compressProperties = false; // written compressed where the format can (PNG's zTXt)
    double densityX = 0;
    double densityY = 0;
    std::string units;
    std::string interlace;
    std::vector<std::string> removeProfiles;
    std::vector<std::pair<std::string, std::filesystem::path>> addProfiles; // {"iptc", file} ...
    std::vector<std::string> pictureOptions; // ImageMagick options applied before writing
    int transparentColour = -1; // this colour (red in the low byte) becomes transparent ...
    int transparentFuzz = 0; // ... with this tolerance (0 to 255)
    int jp2Kilobytes = 0; // a JPEG 2000 file of about this size, 0 for the quality's own
    int jp2Ratio = 0; // or one of 1 : this of the raw pixels' size
    int logoKind = 76; // Windows logos: 76 start-up, 77 wait, 78 shut-down
    double framesPerSecond = 0; // a film of pictures: this many a second, 0 for the writer's own
    std::filesystem::path soundFile; // the sound of an AVI of the whole selection, empty for none
    core::JpmOptions jpm; // how a JPM document is coded
    core::TxtOptions asciiArt; // the ASCII-art text's size, text and switches
    std::vector<std::string> programWords; // added to a netpbm writer's own words
    int epsType = 17; // EPS targets: the stored kind and compression of the file
    int epsCompression = 0;
    std::string refusal; // why nothing here can write what the options ask, empty when it can
    core::EcwOptions ecw; // ECW targets: the compression ratio, speed and kind
};

struct OutputFile
{
    std::filesystem::path path;
    ByteBuffer bytes;
};

// The files that `frames` become as `row`, named after `target` (numbered names for one file a
// frame). Fails with a plain message for a row that nothing here can write.
Result<std::vector<OutputFile>> encodeTarget(const magick::Image& frames, const WriterRow& row,
    const TargetOptions& options, const std::filesystem::path& target);

// The name of file `index` (from 0) of "name.ext".
std::filesystem::path numberedName(
    const std::filesystem::path& target, int index, const Numbering& numbering = {});

// True when the row's writer keeps every frame in one file.
bool keepsFrames(const WriterRow& row);

// True when the row's format holds 16 bits a sample and our writer of it writes them.
bool holdsSixteenBits(const WriterRow& row);

} // namespace zel::convert
