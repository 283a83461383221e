/*
 * Copies pixels between ImageMagick frames and Qt images, and scales loaded pictures to a box.
 * loadFitted chains the steps: load with size hints, compute the size with fitted, resize, then
 * convert with toQImage.
 */
#include "publish/share/QtPictures.h"

#include "convert/Loader.h"

#include <algorithm>
#include <cstring>

namespace zel::publish {

Result<QImage> toQImage(const magick::Image& picture)
{
    auto pixels = picture.toRaster(PixelKind::Rgba8);
    if (!pixels)
        return fail(pixels.error());
    QImage image(pixels->width(), pixels->height(), QImage::Format_RGBA8888);
    if (image.isNull())
        return fail(ErrorKind::OutOfMemory, "there is not enough memory for the picture");
    // Copied row by row because the two sides may pad rows differently; Qt aligns scan lines to 4
    // bytes, so 5 RGB pixels take 16 bytes, not 15.
    for (int y = 0; y < pixels->height(); ++y)
        std::memcpy(image.scanLine(y), pixels->row(y).data(), pixels->rowBytes());
    return image;
}

Result<magick::Image> toMagick(const QImage& picture)
{
    // This format has no alpha channel, so transparency is lost on this way.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    auto raster = Raster::create(rgb.width(), rgb.height(), PixelKind::Rgb8);
    if (!raster)
        return fail(raster.error());
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(raster->row(y).data(), rgb.constScanLine(y), raster->rowBytes());
    return magick::Image::fromRaster(*raster);
}

QSize fitted(QSize size, QSize box)
{
    if (size.isEmpty() || box.isEmpty())
        return {std::max(box.width(), 1), std::max(box.height(), 1)};
    // 4000 x 3000 in a box of 800 x 800 gives 800 x 600. A 5000 x 1 strip in 100 x 100 would get
    // height 0, which is raised to 1.
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo({1, 1});
}

Result<QImage> loadFitted(const std::filesystem::path& file, QSize box)
{
    convert::LoadOptions options;
    options.widthHint = box.width();
    options.heightHint = box.height();
    auto loaded = convert::loadPicture(file, options);
    if (!loaded)
        return fail(loaded.error());
    const QSize size = fitted({loaded->image.width(), loaded->image.height()}, box);
    auto small = loaded->image.resized(size.width(), size.height());
    if (!small)
        return fail(small.error());
    return toQImage(*small);
}

} // namespace zel::publish
