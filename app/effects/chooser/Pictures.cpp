/*
 * Carries a picture through one effect and back. applyEffect turns the QImage into a Magick image,
 * lets the row's function work on it, and converts the outcome with the depth and alpha of the
 * picture that came in. A failure in one of these steps ends the call with an error.
 */
#include "effects/chooser/Pictures.h"

#include <cstring>

namespace zel::effects {

bool hasDeepSamples(const QImage& picture)
{
    // Depth is counted per pixel, so four 16-bit samples give 64; 16-bit grey has a depth of 16
    // and has to be named.
    return picture.depth() == 64 || picture.format() == QImage::Format_Grayscale16;
}

Result<magick::Image> toMagick(const QImage& picture)
{
    const bool deep = hasDeepSamples(picture);
    const bool opaque = !picture.hasAlphaChannel();
    const QImage rgba
        = picture.convertToFormat(deep ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
    const PixelKind kind = deep ? (opaque ? PixelKind::Rgb16 : PixelKind::Rgba16)
                                : (opaque ? PixelKind::Rgb8 : PixelKind::Rgba8);
    auto raster = Raster::create(rgba.width(), rgba.height(), kind);
    if (!raster)
        return fail(raster.error());
    const size_t sampleBytes = deep ? 2 : 1;
    const size_t pixelBytes = (opaque ? 3 : 4) * sampleBytes;
    for (int y = 0; y < rgba.height(); ++y) {
        const uint8_t* from = rgba.constScanLine(y);
        uint8_t* to = raster->row(y).data();
        if (!opaque) {
            std::memcpy(to, from, raster->rowBytes());
            continue;
        }
        // The converted row still has four samples a pixel, so the fourth is skipped: at 8 bits
        // pixel 2 goes from byte 8 to byte 6, at 16 bits from byte 16 to byte 12.
        for (int x = 0; x < rgba.width(); ++x)
            std::memcpy(
                to + size_t(x) * pixelBytes, from + size_t(x) * 4 * sampleBytes, pixelBytes);
    }
    return magick::Image::fromRaster(*raster);
}

QImage toQImage(const magick::Image& picture, bool opaque, bool deep)
{
    auto raster = picture.toRaster(deep ? PixelKind::Rgba16 : PixelKind::Rgba8);
    if (!raster)
        return {};
    QImage out(
        raster->width(), raster->height(), deep ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
    for (int y = 0; y < raster->height(); ++y)
        std::memcpy(out.scanLine(y), raster->row(y).data(), raster->rowBytes());
    if (!opaque)
        return out;
    return out.convertToFormat(deep ? QImage::Format_RGBX64 : QImage::Format_RGB32);
}

Result<QImage> applyEffect(const EffectRow& row, const QImage& picture, const EffectValues& values)
{
    auto image = toMagick(picture);
    if (!image)
        return fail(image.error());
    auto result = row.run(*image, values);
    if (!result)
        return fail(result.error());
    QImage applied = toQImage(*result, !picture.hasAlphaChannel(), hasDeepSamples(picture));
    // toQImage answers a failed conversion with a null picture, which becomes an error here.
    if (applied.isNull())
        return fail("the changed picture could not be handed back");
    return applied;
}

} // namespace zel::effects
