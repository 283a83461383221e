// The viewer's pictures are QImages of 8-bit RGBA (QImage::Format_RGBA8888), or of 16-bit RGBA
// (QImage::Format_RGBA64) when their file holds more than 8 bits a sample, which the canvas
// paints and the tools draw on; these functions carry them to and from ImageMagick for the
// operations and the writers, and read a file for the viewer. A 16-bit picture stays 16-bit
// through them.
#pragma once

#include "base/Result.h"
#include "magick/Image.h"
#include "viewer/document/Document.h"

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace zel::viewer {

// The resolution that the picture's file recorded travels with the QImage; empty when it had none.
void setDotsPerInch(QImage& picture, double horizontal, double vertical);
QSize dotsPerInch(const QImage& picture);
// The colour table that the picture's file held, in its order, travels with the QImage too; empty
// when it had none.
void setColourTable(QImage& picture, const std::vector<QRgb>& table);
std::vector<QRgb> colourTable(const QImage& picture);

// True when every pixel is fully opaque.
bool opaque(const QImage& picture);
// True when the picture has 16 bits a sample.
bool isDeep(const QImage& picture);
// The format an edit of the picture keeps, RGBA of its own depth, and the one it paints on.
QImage::Format editFormat(const QImage& picture);
QImage::Format paintFormat(const QImage& picture);
// Sets the alpha of one pixel of a picture in its edit format to opaque or transparent.
void setOpaque(QImage& picture, int x, int y, bool opaque);
// With metadata the ImageMagick picture carries it, with the orientation its EXIF block records.
Result<magick::Image> toMagick(const QImage& picture, const Metadata& metadata = {});
// `deep` gives a picture of 16 bits a sample.
Result<QImage> toQImage(const magick::Image& picture, bool deep = false);

// Runs an ImageMagick operation on a QImage: picture -> magick -> operation -> picture.
template <class Operation>
Result<QImage> throughMagick(const QImage& picture, Operation&& operation)
{
    return toMagick(picture).and_then([&](magick::Image image) -> Result<QImage> {
        return operation(image).and_then(
            [&](const magick::Image& result) { return toQImage(result, isDeep(picture)); });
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
// says it was taken turned (orientation 6) is turned upright when `turnUpright` is set. `rawSize`
// is the size of a picture without a header, which is read only when it is given.
Result<LoadedPicture> loadPicture(
    const std::filesystem::path& path, int frame = 0, bool turnUpright = false, QSize rawSize = {});

} // namespace zel::viewer
