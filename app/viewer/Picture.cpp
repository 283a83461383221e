#include "viewer/Picture.h"

#include "magick/Operations.h"

#include <cstring>

namespace zel::viewer {

Result<magick::Image> toMagick(const QImage& picture)
{
    if (picture.isNull())
        return fail("the picture is empty");
    const bool alpha = picture.hasAlphaChannel();
    const QImage samples
        = picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    auto raster = Raster::create(
        samples.width(), samples.height(), alpha ? PixelKind::Rgba8 : PixelKind::Rgb8);
    if (!raster)
        return fail(raster.error());
    for (int y = 0; y < samples.height(); ++y)
        std::memcpy(raster->row(y).data(), samples.constScanLine(y), raster->rowBytes());
    return magick::Image::fromRaster(*raster);
}

Result<QImage> toQImage(const magick::Image& picture)
{
    auto raster = picture.toRaster(PixelKind::Rgba8);
    if (!raster)
        return fail(raster.error());
    QImage result(raster->width(), raster->height(), QImage::Format_RGBA8888);
    if (result.isNull())
        return fail("not enough memory for the picture");
    for (int y = 0; y < result.height(); ++y)
        std::memcpy(result.scanLine(y), raster->row(y).data(), raster->rowBytes());
    return result;
}

Result<LoadedPicture> loadPicture(const std::filesystem::path& path, int frame, bool turnUpright)
{
    auto image = magick::Image::readFile(path);
    if (!image)
        return fail(image.error());
    LoadedPicture loaded;
    loaded.frameCount = image->frameCount();
    loaded.format = image->format();
    if (frame < 0 || frame >= loaded.frameCount)
        return fail("the file has no picture " + std::to_string(frame + 1));
    // Frames of an animation may hold only what changed: join them before taking one.
    auto whole = loaded.frameCount > 1 ? image->coalesced() : image->clone();
    if (!whole)
        return fail(whole.error());
    auto single = whole->frame(frame);
    if (!single)
        return fail(single.error());
    if (turnUpright && loaded.format == "JPEG" && magick::orientationOf(*single) == 6) {
        auto turned = magick::rotated(*single, 90);
        if (!turned)
            return fail(turned.error());
        *single = std::move(*turned);
    }
    auto picture = toQImage(*single);
    if (!picture)
        return fail(picture.error());
    loaded.picture = std::move(*picture);
    return loaded;
}

} // namespace zel::viewer
