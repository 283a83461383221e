// The one door to ImageMagick. An Image owns a list of frames; reading takes bytes with an explicit
// coder (or identifies them by content), so that no file name is ever parsed; writing names its
// coder and first checks that ImageMagick really can write it.
#pragma once

#include "base/Bytes.h"
#include "base/Raster.h"
#include "base/Result.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct _Image; // ImageMagick's own type, kept out of our headers

namespace zel::magick {

// Starts ImageMagick once for the process, with our resource limits and its disk cache in a work
// folder of the process; safe to call often.
void start();
// The folder of ImageMagick's disk cache.
std::filesystem::path diskCacheFolder();

// While one lives, ImageMagick's own operations use at most `threads` threads each: for work
// that already runs on every core, such as a batch converted ahead. Limits may nest; the last to
// go gives back ImageMagick's own.
class ThreadLimit
{
public:
    explicit ThreadLimit(int threads);
    ~ThreadLimit();
    ThreadLimit(const ThreadLimit&) = delete;
    ThreadLimit& operator=(const ThreadLimit&) = delete;
};

// What a long operation on a worker thread reports and asks while it runs: how far it is, in
// thousandths (-1 before the first report), and whether it should stop.
struct Watch
{
    std::atomic<int> permille = -1;
    std::atomic<bool> stop = false;
};

// While one lives, the pictures that this thread makes (read or built from pixels, and the copies
// that operations make of them) report to `watch`, and their operations fail once it says stop.
class Watching
{
public:
    explicit Watching(Watch& watch);
    ~Watching();
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;

private:
    Watch* outer_;
};

// For loops of our own on a thread that a Watching watches: reports that `done` of `total` steps
// are finished and says whether to go on, false once the watch says stop. On a thread that no
// Watching watches it only says go on.
bool proceed(long long done, long long total);
// True when the watch of this thread's Watching says stop.
bool stopAsked();

bool canRead(std::string_view coder);
bool canWrite(std::string_view coder);
// True when the coder can write several frames into one file.
bool canWriteFrames(std::string_view coder);

struct ReadOptions
{
    std::string coder; // empty: identify by content
    std::string size; // a size hint such as "160x160" (JPEG decodes smaller)
    int density = 0; // dots per inch for vector formats, 0 for the coder's default
    int firstFrame = 0; // with frameCount 0: all frames
    int frameCount = 0;
    bool pingOnly = false; // read only the attributes, not the pixels
    // Give what a damaged or cut-off file holds (damage() says why) instead of failing: for
    // pictures that are only shown.
    bool keepDamaged = false;
    std::vector<std::pair<std::string, std::string>> definitions; // coder options "jpeg:size" ...
};

struct WriteOptions
{
    std::string coder; // required: "PNG", "JPEG", "BMP3" ...
    int quality = 0; // 0: the coder's default
    int depth = 0; // bits a sample, 0: keep
    std::string compression; // a compression name, "" keeps the default
    int colours = 0; // reduce to at most this many colours, 0: keep
    bool allFrames = true; // write every frame when the coder can
    bool directColour = false; // store each pixel's samples, never a palette
    std::vector<std::pair<std::string, std::string>> definitions;
    // Texts stored with the picture as they stand ("comment", "label", "tiff:artist" ...); a
    // percent sign in them is a character.
    std::vector<std::pair<std::string, std::string>> properties;
    double densityX = 0; // dots per unit across and down, 0: keep
    double densityY = 0;
    std::string units; // "PixelsPerInch", "PixelsPerCentimeter", "Undefined"; "" keeps
    std::string interlace; // "None", "Line", "Plane"; "" keeps the coder's default
    std::vector<std::string> removeProfiles; // "icc", "iptc", "8bim", "exif" ...
    // Profiles added as they stand, after the removals: {"iptc", bytes}, {"exif", bytes} ...
    std::vector<std::pair<std::string, ByteBuffer>> addProfiles;
};

class Image
{
public:
    static Result<Image> read(Bytes data, const ReadOptions& options = {});
    static Result<Image> readFile(
        const std::filesystem::path& path, const ReadOptions& options = {});
    static Result<Image> fromRaster(const Raster& picture);

    Image() = default;
    Image(Image&& other) noexcept
        : frames_(std::exchange(other.frames_, nullptr))
        , damage_(std::move(other.damage_))
    {
    }
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image();

    Result<Image> clone() const;
    bool empty() const { return frames_ == nullptr; }
    int width() const;
    int height() const;
    int frameCount() const;
    // The coder that read it, "JPEG", "PNG" ...
    std::string format() const;
    // Why the pixels read are not the file's whole picture (read with keepDamaged); empty when
    // they are.
    const std::string& damage() const { return damage_; }
    bool hasAlpha() const;
    int depth() const;
    // The first frame's horizontal resolution in dots per inch, 0 when the file gives none.
    double dotsPerInch() const;

    // One frame as an image of its own.
    Result<Image> frame(int index) const;
    // Appends the frames of `other` to this list.
    void appendFrames(Image&& other);
    // Shows every frame for this many hundredths of a second.
    void setDelay(int hundredths);

    // The first frame's pixels as 8-bit RGBA, RGB or grey, or as 16-bit samples (native order)
    // for the 16-bit kinds.
    Result<Raster> toRaster(PixelKind kind = PixelKind::Rgba8) const;

    Result<ByteBuffer> write(const WriteOptions& options) const;
    // Writes beside the target and renames on success.
    Status writeFile(const std::filesystem::path& target, const WriteOptions& options) const;

    // Whole-list operations used across the program.
    Result<Image> resized(int width, int height, std::string_view filter = "Lanczos") const;
    Result<Image> thumbnail(int width, int height) const;
    Result<Image> coalesced() const;

    // For the operations of this folder's other files.
    _Image* handle() const { return frames_; }
    static Image adopt(_Image* frames);

private:
    explicit Image(_Image* frames)
        : frames_(frames)
    {
    }
    _Image* frames_ = nullptr;
    std::string damage_;
};

} // namespace zel::magick
