/*
 * Makes a synthetic picture, moves pictures to and from files, and reduces them to numbers that
 * tests can assert on. Decoding goes through the test support's ImageMagick helper instead of Qt,
 * so a saved file is judged by a second implementation.
 */
#include "ViewerPictures.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

namespace zel::viewer::test {

// Red grows with x and green with y; at width 3 the reds are 0, 127 and 255. The max() keeps a
// picture one pixel wide or high from dividing by zero.
QImage patternPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelColor(x, y,
                QColor(x * 255 / std::max(width - 1, 1), y * 255 / std::max(height - 1, 1),
                    (x * 37 + y * 11) % 256));
    return picture;
}

std::filesystem::path writePng(const QImage& picture, const std::filesystem::path& path)
{
    EXPECT_TRUE(picture.save(QString::fromStdString(path.string()), "PNG"));
    return path;
}

QImage decodedByMagick(const std::filesystem::path& file)
{
    const Raster raster = zel::test::decodeWithMagick(file);
    QImage picture(raster.width(), raster.height(), QImage::Format_RGBA8888);
    // Rows are copied singly, so the two strides may differ, but the raster must hold four bytes a
    // pixel to fit the scan line.
    for (int y = 0; y < raster.height(); ++y)
        std::memcpy(picture.scanLine(y), raster.row(y).data(), raster.rowBytes());
    return picture;
}

int differingPixels(const QImage& first, const QImage& second)
{
    // A difference in size counts as every pixel of the larger picture: 10 x 10 against 10 x 9
    // gives 100.
    if (first.size() != second.size())
        return std::max(first.width() * first.height(), second.width() * second.height());
    const QImage a = first.convertToFormat(QImage::Format_RGBA8888);
    const QImage b = second.convertToFormat(QImage::Format_RGBA8888);
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::memcmp(a.constScanLine(y) + 4 * x, b.constScanLine(y) + 4 * x, 4) != 0)
                ++count;
    return count;
}

int distinctColours(const QImage& picture)
{
    std::set<QRgb> colours;
    // This format has no alpha, so pixels that differ just in transparency count once.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            colours.insert(rgb.pixel(x, y));
    return int(colours.size());
}

double meanBrightness(const QImage& picture)
{
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            sum += qGray(picture.pixel(x, y));
    return sum / (picture.width() * picture.height());
}

// The standard deviation of the grey values: two pixels of grey 0 and 200 have mean 100 and spread
// 100.
double brightnessSpread(const QImage& picture)
{
    const double mean = meanBrightness(picture);
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            sum += std::pow(qGray(picture.pixel(x, y)) - mean, 2);
    return std::sqrt(sum / (picture.width() * picture.height()));
}

} // namespace zel::viewer::test
