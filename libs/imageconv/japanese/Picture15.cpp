/*
 * Holds the size checks, allocation, raster conversion and stream helpers that the picture
 * decoders share. Sizes pass through checkPicture() before pixel memory is taken, and failures
 * come back as results for the caller to hand on.
 */
#include "imageconv/japanese/Picture15.h"

#include "base/DecodeScope.h"

#include <string>

namespace zel::imageconv::japanese {

Status checkPicture(int64_t width, int64_t height)
{
    if (auto fits = Raster::checkSize(width, height); !fits)
        return fits;
    if (size_t held = 0; !DecodeScope::claimFits(width, height, &held))
        return Raster::claimTooLarge(width, height, held);
    // The limit counts the three bytes a pixel takes in the RGB raster, not the two it takes here.
    if (width * height * 3 > Raster::maximumBytes)
        return fail("the picture is too large for memory (" + std::to_string(width) + " x "
            + std::to_string(height) + ")");
    return ok();
}

Result<Picture15> makePicture(int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0)
        return fail("the picture has no size");
    if (auto fits = checkPicture(width, height); !fits)
        return fail(fits.error());
    // The narrowing to int comes after the checks, which work on 64-bit sizes.
    Picture15 picture{int(width), int(height), {}};
    picture.pixels.assign(size_t(width) * size_t(height), 0);
    return picture;
}

Result<Raster> toRaster(const Picture15& picture)
{
    auto raster = Raster::create(picture.width, picture.height, PixelKind::Rgb8);
    if (!raster)
        return raster;
    std::span<uint8_t> samples = raster->samples();
    for (size_t index = 0; index < picture.pixels.size(); ++index) {
        const Colour15 colour = picture.pixels[index];
        // The raster wants red, green, blue, while the packed value holds green on top. Level 31
        // becomes 248, not 255.
        samples[index * 3] = uint8_t((colour >> 5 & 31) * 8);
        samples[index * 3 + 1] = uint8_t((colour >> 10 & 31) * 8);
        samples[index * 3 + 2] = uint8_t((colour & 31) * 8);
    }
    return raster;
}

bool skipPast(BitReader& in, uint8_t mark)
{
    for (int count = 0; count < 16384 && in.ok(); ++count)
        if (in.bits(8) == mark)
            return in.ok();
    return false;
}

Failure unexpectedEnd(std::string_view format)
{
    return fail("the " + std::string(format) + " picture ends early");
}

} // namespace zel::imageconv::japanese
