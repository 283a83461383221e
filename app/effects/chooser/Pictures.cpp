#include "effects/chooser/Pictures.h"

#include <cstring>

namespace zel::effects {

Result<magick::Image> toMagick(const QImage& picture)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    auto raster = Raster::create(rgba.width(), rgba.height(), PixelKind::Rgba8);
    if (!raster)
        return fail(raster.error());
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(raster->row(y).data(), rgba.constScanLine(y), raster->rowBytes());
    return magick::Image::fromRaster(*raster);
}

QImage toQImage(const magick::Image& picture, bool opaque)
{
    auto raster = picture.toRaster(PixelKind::Rgba8);
    if (!raster)
        return {};
    QImage out(raster->width(), raster->height(), QImage::Format_RGBA8888);
    for (int y = 0; y < raster->height(); ++y)
        std::memcpy(out.scanLine(y), raster->row(y).data(), raster->rowBytes());
    return opaque ? out.convertToFormat(QImage::Format_RGB32) : out;
}

} // namespace zel::effects
