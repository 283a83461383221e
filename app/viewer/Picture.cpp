#include "viewer/Picture.h"

#include "convert/Loader.h"
#include "magick/Operations.h"

#include <cmath>
#include <cstring>

namespace zel::viewer {

void setDotsPerInch(QImage& picture, double horizontal, double vertical)
{
    picture.setDotsPerMeterX(int(std::lround(horizontal / 0.0254)));
    picture.setDotsPerMeterY(int(std::lround(vertical / 0.0254)));
    picture.setText(QStringLiteral("zel:dpi"), QStringLiteral("1"));
}

QSize dotsPerInch(const QImage& picture)
{
    if (picture.text(QStringLiteral("zel:dpi")) != QLatin1String("1"))
        return {};
    return {
        int(picture.dotsPerMeterX() * 0.0254 + 0.5), int(picture.dotsPerMeterY() * 0.0254 + 0.5)};
}

bool opaque(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return true;
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x)
            if (row[4 * x + 3] != 255)
                return false;
    }
    return true;
}

Result<magick::Image> toMagick(const QImage& picture)
{
    if (picture.isNull())
        return fail("the picture is empty");
    // An opaque picture goes without its alpha channel, so operations and writers see RGB.
    const bool alpha = !opaque(picture);
    const QImage samples
        = picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    auto raster = Raster::create(
        samples.width(), samples.height(), alpha ? PixelKind::Rgba8 : PixelKind::Rgb8);
    if (!raster)
        return fail(raster.error());
    for (int y = 0; y < samples.height(); ++y)
        std::memcpy(raster->row(y).data(), samples.constScanLine(y), raster->rowBytes());
    auto image = magick::Image::fromRaster(*raster);
    // A picture that says nothing of its resolution keeps QImage's default out of the file.
    if (image && picture.text(QStringLiteral("zel:dpi")) == QLatin1String("1"))
        // Dots per metre are whole numbers: round the inch back to its hundredth.
        magick::setResolution(*image, std::round(picture.dotsPerMeterX() * 2.54) / 100,
            std::round(picture.dotsPerMeterY() * 2.54) / 100);
    return image;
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
    const auto [horizontal, vertical] = magick::resolutionOf(picture);
    if (horizontal > 0 && vertical > 0)
        setDotsPerInch(result, horizontal, vertical);
    return result;
}

Result<LoadedPicture> loadPicture(const std::filesystem::path& path, int frame, bool turnUpright)
{
    convert::LoadOptions options;
    options.frame = frame;
    auto read = convert::loadPicture(path, options);
    if (!read)
        return fail(read.error());
    LoadedPicture loaded;
    loaded.frameCount = read->frameCount;
    // Pages, film frames and pictures of our own codecs are not the file's own format: only what
    // ImageMagick read names a coder that can write the file back.
    if (read->reader == "ImageMagick")
        loaded.format = read->image.format();
    auto single = read->image.frame(0);
    if (!single)
        return fail(single.error());
    // Only a photograph taken on its side (orientation 6) is turned; the turned picture carries no
    // orientation of its own, so it is not turned again once it is saved.
    if (turnUpright && read->image.format() == "JPEG" && magick::orientationOf(*single) == 6) {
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
