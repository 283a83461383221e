#include "magick/Image.h"

#include "base/ByteReader.h"
#include "base/ChildProcess.h"
#include "base/ConverterClaims.h"
#include "base/LayoutChecks.h"
#include "base/Raster.h"
#include "base/SafeFile.h"
#include "base/SpareBuffer.h"
#include "base/Text.h"

#include "magick/GifCodes.h"
#include "magick/MacPaint.h"
#include "magick/MagickException.h"
#include "magick/PixelMemory.h"
#include "magick/SunRasters.h"
#include "magick/TiffBlocks.h"

#include <magick/MagickCore.h>
#include <magick/registry.h>
#include <magick/resource_.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace zel::magick {

namespace {

struct Info
{
    ImageInfo* info = AcquireImageInfo();
    ~Info() { DestroyImageInfo(info); }
};

void copyField(char* field, std::string_view text)
{
    const size_t length = std::min(text.size(), size_t(MaxTextExtent - 1));
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

std::filesystem::path ourConfigurationFolder()
{
    if (const char* given = std::getenv("ZEL_MAGICK_CONFIGURE_PATH"))
        return given;
    const std::filesystem::path folder = programFolder();
    if (folder.empty())
        return {};
    return folder.parent_path() / "share" / "zelmorand" / "magick";
}

const MagickInfo* coderInfo(std::string_view coder)
{
    start();
    MagickException exception;
    return GetMagickInfo(std::string(coder).c_str(), exception.info);
}

// ImageMagick finds our policy through the environment. The variable is set while the library
// is loaded, before main and so before any thread: setenv moves the environment, and a thread
// that reads it meanwhile (to start a child, or in getenv) would read freed memory.
[[maybe_unused]] const bool policyNamed = [] {
    const std::filesystem::path folder = ourConfigurationFolder();
    std::error_code error;
    if (!folder.empty() && std::filesystem::exists(folder / "policy.xml", error))
        ::setenv("MAGICK_CONFIGURE_PATH", folder.c_str(), 1);
    return true;
}();

// The bi-level coder's library takes the whole picture's memory from the header and ends the
// process when it cannot have it: a header that asks for more than any picture may have is
// refused here. The header: layers, planes, width and height in pixels, big-endian.
Status checkBiLevelHeader(Bytes data)
{
    ByteReader in(data);
    in.skip(2);
    const int64_t planes = in.u8();
    in.skip(1);
    const int64_t width = in.u32be();
    const int64_t height = in.u32be();
    if (!in.ok())
        return fail("the picture's header is cut short");
    if (width > Raster::maximumSide || height > Raster::maximumSide
        || (width + 7) / 8 * height * std::max<int64_t>(planes, 1) > Raster::maximumBytes)
        return fail("the picture is too large (" + std::to_string(width) + " x "
            + std::to_string(height) + ")");
    return ok();
}

const Result<WorkFolder>& diskCache()
{
    static const auto cache = WorkFolder::create({}, "zelmorand");
    return cache;
}

// A VICAR picture's label is text of NAME=VALUE words; NS samples a line, NL lines and NB bands
// of at least one byte each follow the label, uncompressed. The coder walks every line it claims.
Status checkVicarLabel(Bytes data)
{
    const std::string_view label = asText(data.first(std::min<size_t>(data.size(), 4096)));
    const auto number = [&](std::string_view name) -> int64_t {
        for (size_t at = label.find(name); at != std::string_view::npos;
             at = label.find(name, at + 1)) {
            if (at > 0 && label[at - 1] != ' ')
                continue;
            int64_t value = 0;
            for (size_t digit = at + name.size(); digit < label.size() && value < (int64_t{1} << 40)
                 && label[digit] >= '0' && label[digit] <= '9';
                 ++digit)
                value = value * 10 + (label[digit] - '0');
            return value;
        }
        return 1;
    };
    const int64_t width = number("NS=");
    const int64_t height = number("NL=");
    if (auto fits = Raster::checkSize(width, height); !fits)
        return fits;
    return Raster::checkClaim(
        width, height, data.size(), 1.0 / double(std::max<int64_t>(number("NB="), 1)));
}

// A sixel picture opens with ESC P, its parameters and "q", then may give its size as
// "Pan;Pad;Ph;Pv. Its coder takes memory for that size; the picture is drawn in bands of six rows,
// each ended by a byte, so the rows are at most six times the bytes that follow.
Status checkSixelSize(Bytes data)
{
    const std::string_view text = asText(data.first(std::min<size_t>(data.size(), 256)));
    const size_t start = text.find('q');
    if (start == std::string_view::npos || start + 1 >= text.size() || text[start + 1] != '"')
        return ok();
    std::array<int64_t, 4> numbers{};
    size_t at = start + 2;
    for (int64_t& number : numbers) {
        for (;
             at < text.size() && text[at] >= '0' && text[at] <= '9' && number < (int64_t{1} << 40);
             ++at)
            number = number * 10 + (text[at] - '0');
        if (at >= text.size() || text[at] != ';')
            break;
        ++at;
    }
    const int64_t width = std::max<int64_t>(numbers[2], 1);
    const int64_t height = std::max<int64_t>(numbers[3], 1);
    if (auto fits = Raster::checkSize(width, height); !fits)
        return fits;
    if (height > 6 * int64_t(data.size() - start))
        return Raster::claimTooLarge(width, height, data.size() - start);
    return ok();
}

// A DPX file's samples are taken as they are stored, as its other readers take them, unless its
// first element says they are printing density, linear light or logarithmic (transfer
// characteristic 1, 2 or 3). The coder calls every other DPX picture linear light, which
// brightens it wherever it is written in another format.
void takeDpxSamplesAsStored(::Image* frames, Bytes data)
{
    constexpr size_t transferAt = 801; // the transfer characteristic of the first element
    if (data.size() <= transferAt)
        return;
    const auto transfer = uint8_t(data[transferAt]);
    if (transfer >= 1 && transfer <= 3)
        return;
    for (::Image* frame = frames; frame; frame = GetNextImageInList(frame))
        if (std::string_view(frame->magick) == "DPX" && frame->colorspace == RGBColorspace)
            SetImageColorspace(frame, sRGBColorspace);
}

// A PFS First Publisher picture: two words, the width, two words, the height, then rows of one bit
// a pixel padded to whole words. The coder reads past the last row and reports the file cut off
// even when it holds every row.
bool firstPublisherHoldsEveryRow(Bytes data)
{
    ByteReader in(data);
    in.skip(2);
    const uint64_t width = in.u16le();
    in.skip(2);
    const uint64_t height = in.u16le();
    const uint64_t row = (width + 15) / 16 * 2;
    return in.ok() && data.size() >= 8 + row * height;
}

// What a coder leaves black without a word when the file's own layout cannot give it: the rows
// of an SGI picture past the end, the strips and tiles of a TIFF that do not decode. Known by the
// bytes, since the coder's name follows the one asked for ("TIF", "IRIS" ...).
std::string missingByLayout(Bytes data)
{
    std::string missing = missingSgiRows(data);
    return missing.empty() ? undecodableTiffBlocks(data) : missing;
}

// The TGA coder gives the rows in the order they are stored and only notes the corner where the
// first one belongs; every other reader draws them in their place.
::Image* tgaFramesInPlace(::Image* frames)
{
    for (::Image* frame = frames; frame != nullptr; frame = GetNextImageInList(frame)) {
        const OrientationType corner = frame->orientation;
        if (std::string_view(frame->magick) != "TGA"
            || (corner != BottomLeftOrientation && corner != TopRightOrientation
                && corner != BottomRightOrientation))
            continue;
        MagickException exception;
        ::Image* turned = AutoOrientImage(frame, corner, exception.info);
        if (turned == nullptr)
            continue;
        turned->orientation = TopLeftOrientation;
        const bool first = frame == frames;
        ReplaceImageInList(&frame, turned);
        if (first)
            frames = frame;
    }
    return frames;
}

bool looksLikeWindowDump(Bytes data)
{
    ByteReader in(data);
    in.skip(4);
    const uint32_t version = in.u32be();
    return in.ok() && (version == 7 || version == 0x07000000);
}

} // namespace

void start()
{
    static std::once_flag started;
    std::call_once(started, [] {
        takeAlignedMemoryFromUs();
        MagickCoreGenesis(nullptr, MagickFalse);
        // Pixels that do not fit in memory go to a disk cache in a work folder of our own, which
        // goes with the process (and is cleared by the next run when the process is killed).
        const auto& cache = diskCache();
        if (cache) {
            MagickException exception;
            SetImageRegistry(
                StringRegistryType, "temporary-path", cache->path().c_str(), exception.info);
        }
        // Some coders fail without freeing the picture they began, whose pixels may live in a
        // temporary file of gigabytes: every such file goes when the process ends.
        std::atexit([] { AsynchronousResourceComponentTerminus(); });
    });
}

std::filesystem::path diskCacheFolder()
{
    start();
    return diskCache() ? diskCache()->path() : std::filesystem::path();
}

namespace {

struct ThreadLimits
{
    std::mutex lock;
    int alive = 0;
    MagickSizeType own = 0; // ImageMagick's limit before the first
};

ThreadLimits& threadLimits()
{
    static ThreadLimits limits;
    return limits;
}

} // namespace

ThreadLimit::ThreadLimit(int threads)
{
    start();
    ThreadLimits& limits = threadLimits();
    const std::lock_guard guard(limits.lock);
    if (limits.alive++ == 0)
        limits.own = GetMagickResourceLimit(ThreadResource);
    SetMagickResourceLimit(ThreadResource, MagickSizeType(std::max(threads, 1)));
}

ThreadLimit::~ThreadLimit()
{
    ThreadLimits& limits = threadLimits();
    const std::lock_guard guard(limits.lock);
    if (--limits.alive == 0)
        SetMagickResourceLimit(ThreadResource, limits.own);
}

namespace {

thread_local Watch* watched = nullptr;

MagickBooleanType reportTo(
    const char*, const MagickOffsetType offset, const MagickSizeType extent, void* data)
{
    auto* watch = static_cast<Watch*>(data);
    if (extent > 0)
        watch->permille
            = int(std::min<MagickSizeType>(1000, MagickSizeType(offset) * 1000 / extent));
    return watch->stop ? MagickFalse : MagickTrue;
}

// Pictures made while a Watching lives report to its watch; copies inherit the monitor.
void watchFrames(::Image* frames)
{
    if (watched == nullptr)
        return;
    for (::Image* frame = frames; frame != nullptr; frame = GetNextImageInList(frame))
        SetImageProgressMonitor(frame, reportTo, watched);
}

} // namespace

Watching::Watching(Watch& watch)
    : outer_(std::exchange(watched, &watch))
{
}

Watching::~Watching()
{
    watched = outer_;
}

bool proceed(long long done, long long total)
{
    if (watched == nullptr)
        return true;
    if (total > 0)
        watched->permille = int(std::clamp(done * 1000 / total, 0LL, 1000LL));
    return !watched->stop;
}

bool stopAsked()
{
    return watched != nullptr && watched->stop;
}

bool canRead(std::string_view coder)
{
    const MagickInfo* info = coderInfo(coder);
    if (!info || GetImageDecoder(info) == nullptr || !equalsIgnoringCase(info->name, coder))
        return false;
    // Page descriptions that the library hands to an interpreter of their own to draw.
    if (equalsIgnoringCase(coder, "PCL"))
        return !findProgram("pcl6").empty();
    return true;
}

bool canWrite(std::string_view coder)
{
    const MagickInfo* info = coderInfo(coder);
    return info && GetImageEncoder(info) != nullptr && equalsIgnoringCase(info->name, coder);
}

bool canWriteFrames(std::string_view coder)
{
    const MagickInfo* info = coderInfo(coder);
    return canWrite(coder) && GetMagickAdjoin(info) != MagickFalse;
}

Image& Image::operator=(Image&& other) noexcept
{
    if (this != &other) {
        if (frames_)
            DestroyImageList(frames_);
        frames_ = std::exchange(other.frames_, nullptr);
        damage_ = std::move(other.damage_);
    }
    return *this;
}

Image::~Image()
{
    if (frames_)
        DestroyImageList(frames_);
}

Image Image::adopt(_Image* frames)
{
    return Image(frames);
}

Result<Image> Image::read(Bytes data, const ReadOptions& options)
{
    start();
    if (data.empty())
        return fail("the file is empty");
    if (!options.coder.empty() && !canRead(options.coder))
        return fail("this build cannot read " + options.coder + " pictures");
    const std::string coder = asciiUpper(options.coder);
    if (coder == "JBIG" || coder == "JBG" || coder == "BIE")
        if (auto fits = checkBiLevelHeader(data); !fits)
            return fail(fits.error());
    if (coder == "XWD" || (coder.empty() && looksLikeWindowDump(data)))
        if (auto fits = checkWindowDumpClaim(data); !fits)
            return fail(fits.error());
    if (coder == "SIXEL" || coder == "SIX" || asText(data).starts_with("\x1bP"))
        if (auto fits = checkSixelSize(data); !fits)
            return fail(fits.error());
    if (coder == "VICAR" || (coder.empty() && asText(data).starts_with("LBLSIZE=")))
        if (auto fits = checkVicarLabel(data); !fits)
            return fail(fits.error());
    const auto sun = unpackSunRunLength(data);
    if (sun && !sun->refused.empty())
        return fail(sun->refused);
    if (sun && !sun->file.empty())
        data = asBytes(sun->file);
    Info info;
    MagickException exception;
    copyField(info.info->magick, coder);
    if (!options.size.empty())
        CloneString(&info.info->size, options.size.c_str());
    if (options.density > 0) {
        const std::string density = std::to_string(options.density);
        CloneString(&info.info->density, density.c_str());
    }
    if (options.pingOnly)
        info.info->ping = MagickTrue;
    if (options.frameCount > 0) {
        info.info->scene = size_t(options.firstFrame);
        info.info->number_scenes = size_t(options.frameCount);
        const std::string scenes = std::to_string(options.firstFrame) + "-"
            + std::to_string(options.firstFrame + options.frameCount - 1);
        CloneString(&info.info->scenes, scenes.c_str());
    }
    for (const auto& [key, value] : options.definitions)
        SetImageOption(info.info, key.c_str(), value.c_str());
    ::Image* frames = BlobToImage(info.info, data.data(), data.size(), exception.info);
    if (frames == nullptr)
        return fail(exception.readFailure(), exception.message("the picture cannot be read"),
            exception.message({}));
    if (exception.failed() && GetImageListLength(frames) == 0) {
        DestroyImageList(frames);
        return fail(exception.readFailure(), exception.message("the picture cannot be read"),
            exception.message({}));
    }
    frames = tgaFramesInPlace(frames);
    watchFrames(frames);
    takeDpxSamplesAsStored(frames, data);
    Image image(frames);
    if (!options.pingOnly)
        image.damage_ = exception.missingPixels(frames);
    if (coder == "ART" && firstPublisherHoldsEveryRow(data))
        image.damage_.clear();
    if (!options.pingOnly && image.damage_.empty() && sun)
        image.damage_ = sun->damage;
    if (!options.pingOnly && image.damage_.empty())
        image.damage_ = missingByLayout(data);
    if (!options.pingOnly && image.damage_.empty() && std::string_view(frames->magick) == "MAC")
        image.damage_ = missingMacPaintRows(data);
    if (!options.pingOnly && image.damage_.empty() && std::string_view(frames->magick) == "GIF")
        image.damage_
            = brokenGifCodes(data, options.frameCount > 0 ? size_t(options.firstFrame) : 0,
                size_t(std::max(options.frameCount, 0)));
    if (!image.damage_.empty() && !options.keepDamaged)
        return fail(
            ErrorKind::Damaged, "the file is damaged or cut off: " + image.damage_, image.damage_);
    return image;
}

Result<Image> Image::readFile(const std::filesystem::path& path, const ReadOptions& options)
{
    auto data = zel::readFile(path);
    if (!data)
        return fail(data.error());
    return read(asBytes(*data), options).context(path.filename().string());
}

Result<Image> Image::fromRaster(const Raster& picture)
{
    start();
    if (picture.empty())
        return fail("the picture has no pixels");
    MagickException exception;
    ::Image* frame = nullptr;
    switch (picture.kind()) {
    case PixelKind::Rgb8:
        frame = ConstituteImage(size_t(picture.width()), size_t(picture.height()), "RGB", CharPixel,
            picture.samples().data(), exception.info);
        break;
    case PixelKind::Rgba8:
        frame = ConstituteImage(size_t(picture.width()), size_t(picture.height()), "RGBA",
            CharPixel, picture.samples().data(), exception.info);
        break;
    case PixelKind::Gray8:
        frame = ConstituteImage(size_t(picture.width()), size_t(picture.height()), "I", CharPixel,
            picture.samples().data(), exception.info);
        break;
    case PixelKind::Gray16:
        frame = ConstituteImage(size_t(picture.width()), size_t(picture.height()), "I", ShortPixel,
            picture.samples().data(), exception.info);
        break;
    case PixelKind::Rgb16:
        frame = ConstituteImage(size_t(picture.width()), size_t(picture.height()), "RGB",
            ShortPixel, picture.samples().data(), exception.info);
        break;
    case PixelKind::Rgba16:
        frame = ConstituteImage(size_t(picture.width()), size_t(picture.height()), "RGBA",
            ShortPixel, picture.samples().data(), exception.info);
        break;
    case PixelKind::Bit:
    case PixelKind::Indexed8:
        return fromRaster(picture.toRgba8());
    }
    if (frame == nullptr)
        return fail(exception.message("the picture cannot be made"));
    if (picture.kind() == PixelKind::Gray8 || picture.kind() == PixelKind::Gray16)
        SetImageColorspace(frame, GRAYColorspace);
    // As a picture read from a file: operations that reduce colours (-monochrome) dither.
    frame->dither = MagickTrue;
    watchFrames(frame);
    return Image(frame);
}

Result<Image> Image::clone() const
{
    if (!frames_)
        return Image();
    MagickException exception;
    ::Image* copy = CloneImageList(frames_, exception.info);
    if (!copy)
        return fail(exception.message("not enough memory to copy the picture"));
    return Image(copy);
}

int Image::width() const
{
    return frames_ ? int(frames_->columns) : 0;
}

int Image::height() const
{
    return frames_ ? int(frames_->rows) : 0;
}

int Image::frameCount() const
{
    return frames_ ? int(GetImageListLength(frames_)) : 0;
}

std::string Image::format() const
{
    return frames_ ? std::string(frames_->magick) : std::string();
}

bool Image::hasAlpha() const
{
    return frames_ && frames_->matte != MagickFalse;
}

int Image::depth() const
{
    return frames_ ? int(frames_->depth) : 0;
}

double Image::dotsPerInch() const
{
    if (!frames_ || frames_->x_resolution <= 0)
        return 0;
    if (frames_->units == PixelsPerInchResolution)
        return frames_->x_resolution;
    if (frames_->units == PixelsPerCentimeterResolution)
        return frames_->x_resolution * 2.54;
    return 0;
}

Result<Image> Image::frame(int index) const
{
    if (!frames_ || index < 0 || index >= frameCount())
        return fail("the picture has no frame " + std::to_string(index + 1));
    MagickException exception;
    ::Image* single
        = CloneImage(GetImageFromList(frames_, ssize_t(index)), 0, 0, MagickTrue, exception.info);
    if (!single)
        return fail(exception.message("not enough memory to copy the frame"));
    single->previous = nullptr;
    single->next = nullptr;
    return Image(single);
}

void Image::appendFrames(Image&& other)
{
    if (!other.frames_)
        return;
    if (damage_.empty())
        damage_ = std::move(other.damage_);
    if (!frames_)
        frames_ = std::exchange(other.frames_, nullptr);
    else
        AppendImageToList(&frames_, std::exchange(other.frames_, nullptr));
}

void Image::setDelay(int hundredths)
{
    for (::Image* frame = frames_; frame; frame = frame->next) {
        frame->delay = size_t(std::max(hundredths, 0));
        frame->ticks_per_second = 100;
    }
}

Result<Raster> Image::toRaster(PixelKind kind) const
{
    if (!frames_)
        return fail("the picture is empty");
    // Kinds of their own (bits, a palette) come as 8-bit RGBA.
    const bool known = kind == PixelKind::Rgb8 || kind == PixelKind::Gray8
        || kind == PixelKind::Gray16 || kind == PixelKind::Rgb16 || kind == PixelKind::Rgba16;
    const PixelKind made = known ? kind : PixelKind::Rgba8;
    const bool deep = bytesPerSampleOf(made) == 2;
    const int channels = channelsOf(made);
    const char* map = channels == 3 ? "RGB" : channels == 1 ? "I" : "RGBA";
    auto picture = Raster::create(width(), height(), made);
    if (!picture)
        return picture;
    if (deep) {
        // ImageMagick's own 16-bit samples, as they are.
        MagickException exception;
        if (ExportImagePixels(frames_, 0, 0, size_t(width()), size_t(height()), map, ShortPixel,
                picture->samples().data(), exception.info)
            == MagickFalse)
            return fail(exception.message("the pixels cannot be read"));
        return picture;
    }
    // The 16-bit samples come out a band of rows at a time and are cut to 8 bits as ImageMagick
    // cuts them when it writes a file at depth 8, so that these pixels are those of the file.
    const size_t rowSamples = picture->rowBytes();
    const int band = 64;
    std::vector<uint16_t> wide(rowSamples * size_t(band));
    uint8_t* out = picture->samples().data();
    for (int y = 0; y < height(); y += band) {
        const int rows = std::min(band, height() - y);
        MagickException exception;
        if (ExportImagePixels(frames_, 0, ssize_t(y), size_t(width()), size_t(rows), map,
                ShortPixel, wide.data(), exception.info)
            == MagickFalse)
            return fail(exception.message("the pixels cannot be read"));
        const size_t count = rowSamples * size_t(rows);
        for (size_t index = 0; index < count; ++index)
            *out++ = uint8_t(wide[index] / 257);
    }
    return picture;
}

namespace {

// True when every sample of a frame of direct colour is one of the 8-bit levels, whose two bytes
// are equal at 16 bits; the pixels are read in place.
bool holdsEightBitLevels(const ::Image* frame)
{
    if (frame->storage_class != DirectClass || frame->colorspace == CMYKColorspace
        || MAGICKCORE_QUANTUM_DEPTH != 16)
        return false;
    static_assert(sizeof(PixelPacket) == sizeof(uint64_t));
    MagickException exception;
    for (ssize_t y = 0; y < ssize_t(frame->rows); ++y) {
        const PixelPacket* pixels
            = GetVirtualPixels(frame, 0, y, frame->columns, 1, exception.info);
        if (!pixels)
            return false;
        // The four samples of a pixel as one word: shifted by a byte and compared with itself,
        // each sample's low byte meets its high one.
        uint64_t differ = 0;
        for (size_t x = 0; x < frame->columns; ++x) {
            uint64_t word = 0;
            std::memcpy(&word, pixels + x, sizeof word);
            differ |= (word >> 8) ^ word;
        }
        if ((differ & 0x00ff00ff00ff00ffULL) != 0)
            return false;
    }
    return true;
}

// Coders that write a single picture from its start to its end: their file goes straight into
// the buffer returned, instead of into a blob of ImageMagick's that is then copied, which for a
// photograph is tens of megabytes taken and touched twice.
bool writesInOrder(std::string_view coder)
{
    static constexpr std::array<std::string_view, 9> coders{
        "PPM", "PGM", "PBM", "PNM", "PAM", "BMP", "BMP3", "TGA", "TIFF"};
    return std::ranges::find(coders, coder) != coders.end();
}

// A file in memory for the coders' output: they write in order, or seek back to fill in a header.
struct MemoryFile
{
    ByteBuffer bytes;
    size_t position = 0;
};

// Called from C code: running out of memory is a failed write, never an exception through it.
ssize_t writeToMemory(void* file, const char* data, size_t size) noexcept
{
    auto* memory = static_cast<MemoryFile*>(file);
    const auto* bytes = reinterpret_cast<const std::byte*>(data);
    ByteBuffer& out = memory->bytes;
    try {
        if (memory->position > out.size())
            out.resize(memory->position);
        const size_t over = std::min(size, out.size() - memory->position);
        std::copy(bytes, bytes + over, out.begin() + ptrdiff_t(memory->position));
        out.insert(out.end(), bytes + over, bytes + size);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    memory->position += size;
    return ssize_t(size);
}

int seekInMemory(void* file, off64_t* offset, int whence) noexcept
{
    auto* memory = static_cast<MemoryFile*>(file);
    const off64_t base = whence == SEEK_SET ? 0
        : whence == SEEK_CUR                ? off64_t(memory->position)
                                            : off64_t(memory->bytes.size());
    if (base + *offset < 0)
        return -1;
    memory->position = size_t(base + *offset);
    *offset = off64_t(memory->position);
    return 0;
}

// Writes one frame through a stream that appends to the buffer; empty when the coder failed.
ByteBuffer writeInOrder(ImageInfo* info, ::Image* frame, size_t expected, ExceptionInfo* exception)
{
    MemoryFile out{takeSpareBuffer()};
    out.bytes.reserve(expected); // pages of the reserve that stay untouched cost nothing
    cookie_io_functions_t functions{};
    functions.write = writeToMemory;
    functions.seek = seekInMemory;
    FILE* stream = fopencookie(&out, "w", functions);
    if (!stream)
        return {};
    info->file = stream;
    // The coder's name before a colon chooses it; the stream given is written whatever the name.
    copyField(frame->filename, std::string(info->magick) + ":stream");
    const bool written = WriteImage(info, frame) == MagickTrue;
    info->file = nullptr;
    frame->filename[0] = '\0';
    const bool flushed = std::fclose(stream) == 0;
    if (frame->exception.severity > exception->severity)
        InheritException(exception, &frame->exception);
    if (!written || !flushed)
        return {};
    return std::move(out.bytes);
}

// The depth a coder writes. Pixels are rounded to it only when some are not at that depth yet:
// rounding gives the copy a pixel store of its own and passes over it again.
void setDepth(::Image* frame, size_t depth)
{
    if (depth == 8 && holdsEightBitLevels(frame))
        frame->depth = depth;
    else
        SetImageDepth(frame, depth);
}

} // namespace

Result<ByteBuffer> Image::write(const WriteOptions& options) const
{
    if (!frames_)
        return fail("the picture is empty");
    if (options.coder.empty())
        return fail("no format to write");
    if (!canWrite(options.coder))
        return fail("this build cannot write " + options.coder + " files");
    auto copy = clone();
    if (!copy)
        return fail(copy.error());
    Info info;
    MagickException exception;
    const std::string coder = asciiUpper(options.coder);
    copyField(info.info->magick, coder);
    info.info->adjoin = options.allFrames ? MagickTrue : MagickFalse;
    if (options.quality > 0)
        info.info->quality = size_t(options.quality);
    for (const auto& [key, value] : options.definitions)
        SetImageOption(info.info, key.c_str(), value.c_str());
    if (!options.interlace.empty()) {
        const ssize_t interlace
            = ParseCommandOption(MagickInterlaceOptions, MagickFalse, options.interlace.c_str());
        if (interlace < 0)
            return fail("unknown interlace " + options.interlace);
        info.info->interlace = InterlaceType(interlace);
    }
    ssize_t units = -1;
    if (!options.units.empty()) {
        units = ParseCommandOption(MagickResolutionOptions, MagickFalse, options.units.c_str());
        if (units < 0)
            return fail("unknown resolution unit " + options.units);
    }
    // Two colours are black and white, dithered from the picture's own levels before its depth
    // changes, black first in the palette: a plain reduction may give a grey picture's light
    // colour the first entry, which the bitmap coders take for black.
    if (options.colours == 2)
        for (::Image* frame = copy->frames_; frame; frame = frame->next)
            SetImageType(frame, BilevelType);
    for (::Image* frame = copy->frames_; frame; frame = frame->next) {
        copyField(frame->magick, coder);
        frame->filename[0] = '\0';
        // The TGA coder writes the rows from the top whatever the picture's corner, and names
        // that corner in the header: only the top left one is true of what it writes.
        if (coder == "TGA" || coder == "ICB" || coder == "VDA" || coder == "VST")
            frame->orientation = TopLeftOrientation;
        // Some coders read these as properties and others (the TIFF tags) as artifacts.
        for (const auto& [key, value] : options.properties) {
            SetImageProperty(frame, key.c_str(), value.c_str());
            SetImageArtifact(frame, key.c_str(), value.c_str());
        }
        for (const std::string& profile : options.removeProfiles)
            DeleteImageProfile(frame, profile.c_str());
        for (const auto& [name, bytes] : options.addProfiles) {
            StringInfo* profile = BlobToStringInfo(bytes.data(), bytes.size());
            if (!profile)
                return fail("not enough memory for the " + name + " profile");
            SetImageProfile(frame, name.c_str(), profile);
            DestroyStringInfo(profile);
        }
        if (options.densityX > 0 && options.densityY > 0) {
            frame->x_resolution = options.densityX;
            frame->y_resolution = options.densityY;
        }
        if (units >= 0)
            frame->units = ResolutionType(units);
        if (!options.interlace.empty())
            frame->interlace = info.info->interlace;
        if (options.depth > 0)
            setDepth(frame, size_t(options.depth));
        if (options.quality > 0)
            frame->quality = size_t(options.quality);
        if (!options.compression.empty()) {
            const ssize_t compression = ParseCommandOption(
                MagickCompressOptions, MagickFalse, options.compression.c_str());
            if (compression < 0)
                return fail("unknown compression " + options.compression);
            frame->compression = CompressionType(compression);
            // The plain (text) forms of netpbm's formats follow the writer's own compression.
            info.info->compression = CompressionType(compression);
        }
    }
    if (options.colours > 0 && options.colours != 2) {
        QuantizeInfo* quantize = AcquireQuantizeInfo(info.info);
        quantize->number_colors = size_t(options.colours);
        QuantizeImages(quantize, copy->frames_);
        DestroyQuantizeInfo(quantize);
    }
    if (options.directColour)
        for (::Image* frame = copy->frames_; frame; frame = frame->next)
            SetImageStorageClass(frame, DirectClass);
    if (writesInOrder(coder) && (!options.allFrames || copy->frameCount() == 1)) {
        const size_t expected = size_t(copy->width()) * size_t(copy->height()) * 4 + 65536;
        ByteBuffer bytes = writeInOrder(info.info, copy->frames_, expected, exception.info);
        if (bytes.empty())
            return fail(exception.message("the picture cannot be written as " + coder));
        return bytes;
    }
    size_t length = 0;
    void* blob = options.allFrames && copy->frameCount() > 1
        ? ImagesToBlob(info.info, copy->frames_, &length, exception.info)
        : ImageToBlob(info.info, copy->frames_, &length, exception.info);
    if (!blob || length == 0) {
        if (blob)
            RelinquishMagickMemory(blob);
        return fail(exception.message("the picture cannot be written as " + coder));
    }
    ByteBuffer bytes(static_cast<std::byte*>(blob), static_cast<std::byte*>(blob) + length);
    RelinquishMagickMemory(blob);
    return bytes;
}

Status Image::writeFile(const std::filesystem::path& target, const WriteOptions& options) const
{
    auto bytes = write(options);
    if (!bytes)
        return fail(bytes.error());
    return writeFileAtomically(target, asBytes(*bytes));
}

Result<Image> Image::resized(int newWidth, int newHeight, std::string_view filter) const
{
    if (!frames_)
        return fail("the picture is empty");
    if (newWidth <= 0 || newHeight <= 0)
        return fail("a size of " + std::to_string(newWidth) + " x " + std::to_string(newHeight)
            + " has no pixels");
    const ssize_t filterType
        = ParseCommandOption(MagickFilterOptions, MagickFalse, std::string(filter).c_str());
    Image result;
    for (::Image* frame = frames_; frame; frame = frame->next) {
        MagickException exception;
        // A blur of 1.0 keeps the filter's own support; 0 would give black.
        ::Image* scaled = ResizeImage(frame, size_t(newWidth), size_t(newHeight),
            filterType < 0 ? LanczosFilter : FilterTypes(filterType), 1.0, exception.info);
        if (!scaled)
            return fail(exception.message("the picture cannot be resized"));
        result.appendFrames(Image(scaled));
    }
    return result;
}

Result<Image> Image::thumbnail(int newWidth, int newHeight) const
{
    if (!frames_)
        return fail("the picture is empty");
    MagickException exception;
    ::Image* small = ThumbnailImage(
        frames_, size_t(std::max(newWidth, 1)), size_t(std::max(newHeight, 1)), exception.info);
    if (!small)
        return fail(exception.message("the picture cannot be made smaller"));
    return Image(small);
}

Result<Image> Image::coalesced() const
{
    if (!frames_)
        return fail("the picture is empty");
    MagickException exception;
    ::Image* whole = CoalesceImages(frames_, exception.info);
    if (!whole)
        return fail(exception.message("the frames cannot be joined"));
    return Image(whole);
}

} // namespace zel::magick
