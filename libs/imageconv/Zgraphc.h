// Zgraphc's ten entries: file-to-file conversion by extension, the viewer's reader, RoQ frames and
// the five converters that take netpbm-style argument lists. Each returns one Result: a value or
// an error a person can read.
#pragma once

#include "base/Result.h"
#include "imageconv/frame/Frame.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zel::imageconv {

// Converts `source` to `target`, the converter chosen by both extensions; fails when no converter
// knows the pair.
Status zPBM(const fs::path& source, const fs::path& target);

// A PBM page file (every page of it) to a printer file for the HP DeskJet 720, 820 and 1000
// printers that netpbm's pbmtoppa drives. `arguments` begin with a program name; then "-v" names
// the model ("hp820" or "820" ...) and resets the offsets, "-x" and "-y" add to the offsets, and
// "-t", "-l", "-r" and "-b" set the margins, each with the next word as its value.
Status convertPPA(
    const std::vector<std::string>& arguments, const fs::path& input, const fs::path& output);

// A PPM picture to a VRML pixel texture; `header` writes the VRML file header first.
Status convertWRL(const std::vector<std::string>& arguments, bool header, const fs::path& input,
    const fs::path& output);

// A PBM picture (or a VBM bitmap) to a C128 VDC bitmap or a plain PBM, as the switches say.
Status convertVBM(
    const std::vector<std::string>& arguments, const fs::path& input, const fs::path& output);

// A PBM picture to a Palm Image Viewer database, its records compressed or raw.
Status convertPALM(const fs::path& bitmap, const fs::path& database, bool compressed);

// A PPM picture to an IFF ILBM file with netpbm's ppmtoilbm: `arguments` are its options followed
// by the PPM path and the target path.
Status PPMtoIFF(const std::vector<std::string>& arguments);

// Reads a picture of an uncommon format for viewing; fails when no reader knows the extension.
Result<ImageBlob> seePBM(const fs::path& path);

// A VIT picture of the given size to a PPM file, or to an ImageBlob when `output` is empty.
Result<ImageBlob> VITtoPPM(const fs::path& input, const fs::path& output, int rows, int columns);

// One frame of a RoQ film, counted from 1 (0 gives the first too).
Result<ImageBlob> seeMultiPBM(const fs::path& path, int frame);

// The number of frames of a RoQ film.
Result<int> nbFramesRoq(const fs::path& path);

} // namespace zel::imageconv
