// Pictures that an outside program reads under another name: a netpbm converter, ImageMagick with
// a named coder, FFmpeg's still-picture decoders, GDAL's rasters or a plotter drawing. Each runs as
// a child process with a time limit, so a hostile file costs one picture, not the program; the
// child writes a portable anymap or a PNG to its standard output, which we decode.
#pragma once

#include "base/Result.h"
#include "magick/Image.h"

#include <chrono>
#include <filesystem>
#include <string_view>

namespace zel::readers {

enum class ChildKind
{
    Netpbm, // `program FILE` writes a portable anymap
    Magick, // ImageMagick reads `CODER:FILE` and writes PNG
    Ffmpeg, // FFmpeg decodes the first frame and writes PNG
    Gdal, // GDAL translates a map or elevation raster to PNG, scaled to bytes where deeper
    Hpgl, // hp2xx draws a plotter file as PNG
};

struct ChildRoute
{
    std::string_view extension; // lower case, with its dot
    ChildKind kind;
    std::string_view tool; // the netpbm program, or ImageMagick's coder; empty for the others
};

// The route for an extension, or nullptr.
const ChildRoute* childRoute(std::string_view extension);

// Runs the route's program on the file and decodes what it writes.
Result<magick::Image> readThroughChild(const std::filesystem::path& path, const ChildRoute& route,
    std::chrono::milliseconds timeLimit = std::chrono::seconds(30));

} // namespace zel::readers
