// Raster: a picture in memory as our own codecs read and write it. Rows are stored top first,
// samples interleaved, without padding. Raster::create is the one place that checks a picture's
// size before its memory is taken.
#pragma once

#include "base/Result.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zel {

enum class PixelKind
{
    Bit, // one byte a pixel: 1 is ink (black), 0 is paper (white), as in PBM and fax
    Gray8, // one byte a pixel, 0 black
    Gray16, // two bytes a pixel, native byte order
    Indexed8, // one byte a pixel into palette()
    Rgb8, // red, green, blue
    Rgba8, // red, green, blue, alpha (255 opaque)
    Rgb16, // three 16-bit samples, native byte order
    Rgba16, // four 16-bit samples, native byte order
};

struct Rgba
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

int channelsOf(PixelKind kind);
int bytesPerSampleOf(PixelKind kind);
int bytesPerPixelOf(PixelKind kind);

class Raster
{
public:
    // The largest picture accepted, by every reader of ours and, through our policy for it, by
    // ImageMagick: a side of 1,000,000 pixels, 500 million pixels and 4 GiB of samples.
    static constexpr int64_t maximumSide = 1'000'000;
    static constexpr int64_t maximumPixels = 500'000'000;
    static constexpr int64_t maximumBytes = int64_t{4} << 30;

    // Fails when a picture of `width` x `height` pixels has no pixels or is larger than the
    // largest accepted.
    static Status checkSize(int64_t width, int64_t height);
    static Result<Raster> create(int64_t width, int64_t height, PixelKind kind);

    // For the fuzz entries: a picture of more than `bytes` calls `reached` (which ends the run)
    // instead of being made. Without it, create() fails a picture that memory cannot hold like
    // any other, and a reader that takes the memory a file claims before checking that the file
    // holds those pixels would look sound there.
    using LimitReached = void (*)(int64_t width, int64_t height, int64_t bytes);
    static void limitForTests(int64_t bytes, LimitReached reached);

    // Fails, before any memory is taken, when `bytes` of a file's data cannot hold `width` x
    // `height` pixels even at the most pixels that its format packs into one byte (a fraction
    // for uncompressed samples, the longest run of a byte for run lengths).
    static Status checkClaim(int64_t width, int64_t height, size_t bytes, double pixelsPerByte);
    // The same failure, for a reader that has found that `bytes` are too few itself.
    static Status claimTooLarge(int64_t width, int64_t height, size_t bytes);
    // True for the failures of checkSize and checkClaim: the file's header is known, and another
    // reader of the file would only take the memory that it claims.
    static bool isRefusedSize(std::string_view message);

    Raster() = default;

    int width() const { return width_; }
    int height() const { return height_; }
    PixelKind kind() const { return kind_; }
    int channels() const { return channelsOf(kind_); }
    int bytesPerPixel() const { return bytesPerPixelOf(kind_); }
    size_t rowBytes() const { return size_t(width_) * size_t(bytesPerPixel()); }
    bool empty() const { return width_ == 0 || height_ == 0; }

    std::span<uint8_t> row(int y) { return {samples_.data() + size_t(y) * rowBytes(), rowBytes()}; }
    std::span<const uint8_t> row(int y) const
    {
        return {samples_.data() + size_t(y) * rowBytes(), rowBytes()};
    }
    std::span<uint8_t> samples() { return samples_; }
    std::span<const uint8_t> samples() const { return samples_; }

    std::vector<Rgba>& palette() { return palette_; }
    const std::vector<Rgba>& palette() const { return palette_; }

    // The colour of one pixel, whatever the kind (16-bit samples are cut to their high byte).
    Rgba pixel(int x, int y) const;
    // Writes one pixel of an Rgb8, Rgba8, Gray8 or Bit raster (grey is taken from green, bit
    // from the darkness of the colour).
    void setPixel(int x, int y, Rgba colour);

    // A copy of this picture as 8-bit RGBA, which every writer can take.
    Raster toRgba8() const;

    friend bool operator==(const Raster&, const Raster&) = default;

private:
    Raster(int width, int height, PixelKind kind, std::vector<uint8_t> samples)
        : width_(width)
        , height_(height)
        , kind_(kind)
        , samples_(std::move(samples))
    {
    }

    int width_ = 0;
    int height_ = 0;
    PixelKind kind_ = PixelKind::Rgb8;
    std::vector<uint8_t> samples_;
    std::vector<Rgba> palette_;
};

} // namespace zel
