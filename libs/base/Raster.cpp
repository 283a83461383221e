/*
 * Keeps a picture's samples in one block, rows one after another, with the pixel kind deciding how
 * many bytes a pixel takes. create() is the gate: it checks the sides, then the size against the
 * input being decoded, then the memory limit, before it allocates. Refusals are plain messages,
 * and isRefusedSize() recognises them by shared phrases. pixel() and setPixel() translate between
 * the stored form and 8-bit colour, and toRgba8() is built on the two.
 */
#include "base/Raster.h"

#include "base/DecodeScope.h"

#include <cstring>
#include <new>
#include <string>

namespace zel {

int channelsOf(PixelKind kind)
{
    switch (kind) {
    case PixelKind::Bit:
    case PixelKind::Gray8:
    case PixelKind::Gray16:
    case PixelKind::Indexed8:
        return 1;
    case PixelKind::Rgb8:
    case PixelKind::Rgb16:
        return 3;
    case PixelKind::Rgba8:
    case PixelKind::Rgba16:
        return 4;
    }
    return 1;
}

// The kind Bit falls under the default, so its pixels take a whole byte each rather than being
// packed.
int bytesPerSampleOf(PixelKind kind)
{
    switch (kind) {
    case PixelKind::Gray16:
    case PixelKind::Rgb16:
    case PixelKind::Rgba16:
        return 2;
    default:
        return 1;
    }
}

int bytesPerPixelOf(PixelKind kind)
{
    return channelsOf(kind) * bytesPerSampleOf(kind);
}

namespace {

// isRefusedSize() searches messages for the first two phrases, so a changed wording must stay
// shared with the places that report a size.
constexpr std::string_view claimPhrase = "the file claims ";
constexpr std::string_view tooLargePhrase = "the picture is too large";
constexpr std::string_view limitPhrase = "a picture may have at most ";

} // namespace

Status Raster::checkSize(int64_t width, int64_t height)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width <= 0 || height <= 0)
        return fail("the picture has no pixels (" + size + ")");
    // The sides are bounded before they are multiplied, since the product of unbounded 64-bit
    // values could overflow.
    if (width > maximumSide || height > maximumSide)
        return fail(std::string(tooLargePhrase) + " (" + size + ")");
    if (width * height > maximumPixels)
        return fail(std::string(tooLargePhrase) + " (" + size + "): " + std::string(limitPhrase)
            + std::to_string(maximumPixels) + " pixels");
    return ok();
}

namespace {

int64_t testLimit = Raster::maximumBytes;
Raster::LimitReached testLimitReached = nullptr;

} // namespace

void Raster::limitForTests(int64_t bytes, LimitReached reached)
{
    testLimit = bytes;
    testLimitReached = reached;
}

Result<Raster> Raster::create(int64_t width, int64_t height, PixelKind kind)
{
    if (auto size = checkSize(width, height); !size)
        return fail(size.error());
    if (size_t held = 0; !DecodeScope::claimFits(width, height, &held))
        return fail(claimTooLarge(width, height, held).error());
    const int64_t bytes = width * height * bytesPerPixelOf(kind);
    // The test hook only observes; the refusal below depends on maximumBytes alone.
    if (testLimitReached && bytes > testLimit)
        testLimitReached(width, height, bytes);
    // This text begins with the phrase for too large pictures, so isRefusedSize() matches it; the
    // message for a failed allocation below does not.
    if (bytes > maximumBytes)
        return fail("the picture is too large for memory (" + std::to_string(width) + " x "
            + std::to_string(height) + ")");
    std::vector<uint8_t> samples;
    try {
        // Zeroed samples read as black in grey and RGB, as transparent in RGBA, and as white in
        // Bit.
        samples.assign(size_t(bytes), 0);
    } catch (const std::bad_alloc&) {
        return fail("not enough memory for a picture of " + std::to_string(width) + " x "
            + std::to_string(height));
    }
    return Raster(int(width), int(height), kind, std::move(samples));
}

Status Raster::checkClaim(int64_t width, int64_t height, size_t bytes, double pixelsPerByte)
{
    // Sides of zero or less pass here and are left to checkSize(). Doubles keep the product from
    // overflowing. With 500 bytes at 1000 pixels a byte, 1000 x 1000 exceeds 500000 and is
    // refused.
    if (width <= 0 || height <= 0
        || double(width) * double(height) <= double(bytes) * pixelsPerByte)
        return ok();
    return claimTooLarge(width, height, bytes);
}

bool Raster::isRefusedSize(std::string_view message)
{
    return message.find(claimPhrase) != std::string_view::npos
        || message.find(tooLargePhrase) != std::string_view::npos;
}

Status Raster::claimTooLarge(int64_t width, int64_t height, size_t bytes)
{
    return fail(std::string(claimPhrase) + std::to_string(width) + "x" + std::to_string(height)
        + " pixels but holds " + std::to_string(bytes) + " bytes");
}

static uint8_t highByte(const uint8_t* sample)
{
    uint16_t value;
    // Copied because the address need not be aligned for 16 bits. Samples are in the machine's
    // byte order, and 0x1234 gives 0x12.
    std::memcpy(&value, sample, 2);
    return uint8_t(value >> 8);
}

Rgba Raster::pixel(int x, int y) const
{
    // The position is not checked, so x and y must lie inside the picture. The factors are widened
    // first so that the offset is not computed in int.
    const uint8_t* at
        = samples_.data() + size_t(y) * rowBytes() + size_t(x) * size_t(bytesPerPixel());
    switch (kind_) {
    case PixelKind::Bit:
        return at[0] ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
    case PixelKind::Gray8:
        return {at[0], at[0], at[0], 255};
    case PixelKind::Gray16: {
        const uint8_t grey = highByte(at);
        return {grey, grey, grey, 255};
    }
    case PixelKind::Indexed8:
        // An index beyond the palette shows as opaque black instead of reading past its end.
        return at[0] < palette_.size() ? palette_[at[0]] : Rgba{0, 0, 0, 255};
    case PixelKind::Rgb8:
        return {at[0], at[1], at[2], 255};
    case PixelKind::Rgba8:
        return {at[0], at[1], at[2], at[3]};
    case PixelKind::Rgb16:
        return {highByte(at), highByte(at + 2), highByte(at + 4), 255};
    case PixelKind::Rgba16:
        return {highByte(at), highByte(at + 2), highByte(at + 4), highByte(at + 6)};
    }
    return {};
}

void Raster::setPixel(int x, int y, Rgba colour)
{
    uint8_t* at = samples_.data() + size_t(y) * rowBytes() + size_t(x) * size_t(bytesPerPixel());
    switch (kind_) {
    case PixelKind::Bit:
        // One means black, as in pixel(). The channel sum is compared with 384, so 200, 100, 50
        // gives 350 and is stored as black.
        at[0] = (colour.red + colour.green + colour.blue) < 3 * 128 ? 1 : 0;
        break;
    case PixelKind::Gray8:
    case PixelKind::Indexed8:
        // Green alone stands for the grey, exact when the channels are equal; for Indexed8 it is
        // stored directly as the index.
        at[0] = colour.green;
        break;
    case PixelKind::Rgba8:
        at[3] = colour.alpha;
        [[fallthrough]];
    case PixelKind::Rgb8:
        at[0] = colour.red;
        at[1] = colour.green;
        at[2] = colour.blue;
        break;
    default:
        break;
    }
}

Raster Raster::toRgba8() const
{
    // create() refuses a picture without pixels, so an empty one is answered before it is called.
    if (empty())
        return {};
    Raster copy = Raster::create(width_, height_, PixelKind::Rgba8).value();
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            copy.setPixel(x, y, pixel(x, y));
    return copy;
}

} // namespace zel
