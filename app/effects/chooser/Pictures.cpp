#include "effects/chooser/Pictures.h"

#include <cstring>

namespace zel::effects {

bool hasDeepSamples(const QImage& picture)
{
    return picture.depth() == 64 || picture.format() == QImage::Format_Grayscale16;
}

Result<magick::Image> toMagick(const QImage& picture)
{
    const bool deep = hasDeepSamples(picture);
    const QImage rgba
        = picture.convertToFormat(deep ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
    auto raster
        = Raster::create(rgba.width(), rgba.height(), deep ? PixelKind::Rgba16 : PixelKind::Rgba8);
    if (!raster)
        return fail(raster.error());
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(raster->row(y).data(), rgba.constScanLine(y), raster->rowBytes());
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

} // namespace zel::effects
