// The viewer's pictures are QImages of 8-bit RGBA (QImage::Format_RGBA8888), which the canvas
// paints and the tools draw on; these functions carry them to and from ImageMagick for the
// operations and the writers, and read a file for the viewer.
#pragma once

#include "base/Result.h"
#include "magick/Image.h"
#include "viewer/document/Document.h"

#include <QImage>

#include <filesystem>
#include <string>

namespace zel::viewer {

// The resolution that the picture's file recorded travels with the QImage; empty when it had none.
void setDotsPerInch(QImage& picture, double horizontal, double vertical);
QSize dotsPerInch(const QImage& picture);

// True when every pixel is fully opaque.
bool opaque(const QImage& picture);
// With metadata the ImageMagick picture carries it, with the orientation its EXIF block records.
Result<magick::Image> toMagick(const QImage& picture, const Metadata& metadata = {});
Result<QImage> toQImage(const magick::Image& picture);

// Runs an ImageMagick operation on a QImage: picture -> magick -> operation -> picture.
template <class Operation>
Result<QImage> throughMagick(const QImage& picture, Operation&& operation)
{
    return toMagick(picture).and_then([&](magick::Image image) -> Result<QImage> {
        return operation(image).and_then(
            [](const magick::Image& result) { return toQImage(result); });
    });
}

// The orientation that the metadata's EXIF block records (1 to 8), 0 when it records none.
int recordedOrientation(const Metadata& metadata);

struct LoadedPicture
{
    QImage picture;
    int frameCount = 1;
    std::string format; // the coder that read it, "JPEG", "PNG" ...; "" when it was not a coder
    Metadata metadata; // what ImageMagick found of it; a turned photograph is marked upright
    std::string damage; // why only a part of the file could be read, or ""
};

// Reads one frame (from 0) of a file through the program's picture loader; of a damaged or cut-off
// file, what could be read. A JPEG whose orientation
// says it was taken turned (orientation 6) is turned upright when `turnUpright` is set.
Result<LoadedPicture> loadPicture(
    const std::filesystem::path& path, int frame = 0, bool turnUpright = false);

} // namespace zel::viewer
