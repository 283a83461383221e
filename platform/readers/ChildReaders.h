// Pictures that an outside program reads under another name: a netpbm converter, ImageMagick with
// a named coder, FFmpeg's still-picture decoders, DjVu pages, GDAL's rasters or a plotter drawing.
// Each runs as a child process with a time limit, so a hostile file costs one picture, not the
// program; the child writes a portable anymap or a PNG to its standard output, which we decode.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"
#include "magick/Image.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace zel::readers {

enum class ChildKind
{
    Netpbm, // `program FILE` writes a portable anymap
    Magick, // ImageMagick reads `CODER:FILE` and writes PNG
    Ffmpeg, // FFmpeg decodes a frame and writes PNG
    Djvu, // DjVuLibre's ddjvu renders the first page as a portable pixmap
    Gdal, // GDAL translates a map or elevation raster to PNG: 16-bit samples as they are, other
          // deeper ones scaled to bytes
    Hpgl, // hp2xx draws a plotter file as PNG
    Devil, // our zelread runs DevIL's readers and writes PNG
    Drawing, // our zelread draws a DXF drawing as PNG
    Font, // our zelread draws a sample sheet of a font with FreeType as PNG
    Text, // our zelread draws the lines of a text file as PNG
};

struct ChildRoute
{
    std::string_view extension; // lower case, with its dot
    ChildKind kind;
    std::string_view tool; // the netpbm program, or ImageMagick's coder; empty for the others
};

// How plotter and CAD drawings and text files are drawn: the "DXF", "HPGL" and "fromTXT" groups
// of the reading settings.
struct DrawingSettings
{
    int dxfWidth = 1000; // pixels across a DXF drawing
    int hpglDpi = 300; // dots per inch of a plot
    int hpglRotation = 0; // degrees
    bool hpglTrueSize = false; // the plot's own size, not fitted
    bool hpglColours = false; // the pens' colours, not black
    std::string textFont; // the family of a text file's letters; empty for a fixed-pitch one
    int textPoints = 12;
    bool textBold = false;
    int textWidth = 0; // the picture of a text file; 0 by 0 fits it to the text
    int textHeight = 0;
};

// The drawing settings that the routes use; the program sets them from its settings.
void useDrawingSettings(const DrawingSettings& settings);
DrawingSettings currentDrawingSettings();

// The route for an extension, or nullptr.
const ChildRoute* childRoute(std::string_view extension);

// The name of what reads the route's files: the netpbm program, "ImageMagick", "GDAL" ...
std::string readerName(const ChildRoute& route);

// Why the route's program would give less than the file's whole picture without a word: what the
// file's own layout says is missing (the rows of a cut Pixar picture, the frames of a cut FLIC
// animation). Empty when the file holds it all, or when the route's program says so itself.
std::string missingByLayout(const std::filesystem::path& path, const ChildRoute& route);

// Runs the route's program on the file and decodes what it writes.
Result<magick::Image> readThroughChild(const std::filesystem::path& path, const ChildRoute& route,
    std::chrono::milliseconds timeLimit = std::chrono::seconds(30));

// The frames `first` to `first + count - 1` (count 0: to the last) of a film that FFmpeg decodes
// (FLIC animations, Flash), one picture of the list a frame, each shown as long as the film says.
Result<magick::Image> readFilmFramesThroughChild(const std::filesystem::path& path, int first,
    int count, std::chrono::milliseconds timeLimit = std::chrono::seconds(60));

// How many frames such a film holds, counted by FFmpeg from its packets without decoding them.
Result<int> filmFrameCountThroughChild(const std::filesystem::path& path,
    std::chrono::milliseconds timeLimit = std::chrono::seconds(30));

// The streams of a compound document joined whole, one after the other, read by our zelread in
// a child: the pictures in such a file are scattered over its sectors until they are joined.
Result<ByteBuffer> joinedStreams(const std::filesystem::path& path,
    std::chrono::milliseconds timeLimit = std::chrono::seconds(30));

// Whether the bytes begin as a compound document does.
bool isCompoundDocument(Bytes head);

} // namespace zel::readers
