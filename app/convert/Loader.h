// The one picture loader of the program: thumbnails, the viewer, printing, publishing, the context
// menu and the conversion engine all read pictures here. A path and a frame give a picture, the
// number of frames (pages) the file holds, and the name of the reader that read it.
//
// The loader returns a magick::Image, because every caller either shows it (toRaster), scales it
// or writes it with a named coder, and ImageMagick's list keeps the frames, delays and resolution
// that a Raster would lose. Readers that decode into a Raster (our own codecs) are wrapped with
// pictureFromRaster.
//
// Readers sit in one table, tried in order; every row whose test accepts the file is tried until
// one succeeds, so a file that the preferred reader refuses still gets the next one. Readers of
// other folders (our own codecs, camera raw ...) add their rows with registerReader.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"
#include "magick/Image.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zel::convert {

namespace fs = std::filesystem;

struct LoadOptions
{
    int frame = 0; // which frame or page, from 0
    bool allFrames = false; // read every frame (conversion); `frame` is then ignored
    int frameCount = 0; // with allFrames: read only this many, from `frame` (0: to the last)
    // A size hint for thumbnails: a reader that can decode smaller cheaply (JPEG) gives a picture
    // of at least this size; others ignore it. 0 means full size.
    int widthHint = 0;
    int heightHint = 0;
    double filmPercent = 0; // for films: where in the film the frame is taken
    int density = 0; // dots per inch for pages (PDF, PostScript); 0 is 150
    std::string password; // of a protected PDF
    // The size of a picture without a header (.rgba, .raw, .cmyk, .uyvy, .yuv); such a file is
    // read as raw pixels only when it is given.
    int rawWidth = 0;
    int rawHeight = 0;
    // Give what a damaged or cut-off file holds, with `Picture::damage` saying so, instead of
    // failing: for thumbnails and the viewer, which only show it. Conversions never set it.
    bool keepDamaged = false;
};

// The ImageMagick coder of a picture without a header that has this extension, or "".
std::string_view rawPixelCoder(std::string_view extension);

struct Picture
{
    magick::Image image; // the frame asked for, or every frame
    int frameCount = 1; // frames or pages that the file holds
    std::string reader; // the name of the row that read it
    std::string damage; // why the pixels are not the whole picture (see keepDamaged), or ""

    // Puts frames after those already read.
    void addFrames(magick::Image frames)
    {
        if (image.empty())
            image = std::move(frames);
        else
            image.appendFrames(std::move(frames));
    }
};

// What a reader's test sees of a file.
struct Candidate
{
    const fs::path& path;
    std::string_view extension; // lower case, with its dot: ".jpg"
    Bytes head; // the first bytes of the file (at most 4096)
};

// One row of the reader table.
struct ReaderRow
{
    std::string name; // for messages and tests: "ImageMagick", "Ghostscript" ...
    std::function<bool(const Candidate&)> accepts;
    std::function<Result<Picture>(const fs::path&, const LoadOptions&)> read;
    // Optional: true for a file that is surely this row's format; its refusal is then the answer.
    std::function<bool(const Candidate&)> owns = nullptr;
    // The one extension that the row reads, for a row of one format (our own codecs), or "".
    std::string extension = {};
};

// One line of the reader table, in the order that rows are tried (for the sweeps of tests).
struct ReaderListing
{
    std::string name;
    std::string extension;
};
std::vector<ReaderListing> readerTable();

enum class ReaderPlace
{
    First, // our own reader of a format whose description names it: before outside programs
    BeforeBuiltIn, // a reader that knows a format better than the general ones
    AfterBuiltIn, // a last resort
};

// Adds a row to the table. Safe to call from static initialisers and while others load.
void registerReader(ReaderRow row, ReaderPlace place = ReaderPlace::BeforeBuiltIn);

// Reads a picture. The error names every reader that was tried, or says none knows the file.
Result<Picture> loadPicture(const fs::path& path, const LoadOptions& options = {});

// Shorthand for one frame as 8-bit RGBA, for callers that paint pixels.
Result<Raster> loadRaster(const fs::path& path, int frame = 0);

// Wraps a Raster that one of our own codecs decoded.
Result<Picture> pictureFromRaster(Result<Raster> picture, std::string reader, int frameCount = 1);

// The names of the rows that accept a file, in the order they are tried (for tests and help).
std::vector<std::string> readersFor(const fs::path& path);

} // namespace zel::convert
