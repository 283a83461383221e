// Icons read back by Qt's own icon reader.
#include "imaging/icons/Icon.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace zel::icons {

TEST(IconReadBack, QtReadsEveryDepthAsImageMagickDoes)
{
    // Two readers that we did not write agree on every pixel of every depth, and the true-colour
    // images are the picture itself.
    test::ScratchFolder folder;
    const DibPicture picture{test::testPicture(24, 24, PixelKind::Rgb8).toRgba8(), 24, {}};
    const std::vector<IconFormat> formats{{24, 1}, {24, 4}, {24, 8}, {24, 24}, {24, 32}};
    for (const IconFormat& format : formats) {
        SCOPED_TRACE(format.bitsPerPixel);
        auto file = makeIconFile(picture, std::span(&format, 1), IconKind::Icon, std::nullopt);
        ASSERT_TRUE(file) << file.message();
        const auto icon = folder.write("depth.ico", asBytes(*file));
        QImageReader reader(QString::fromStdString(icon.string()), "ico");
        const QImage image = reader.read().convertToFormat(QImage::Format_RGBA8888);
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        ASSERT_EQ(image.width(), 24);
        ASSERT_EQ(image.height(), 24);
        const Raster theirs = test::decodeWithMagick(icon);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const QRgb qt = image.pixel(x, y);
                const Rgba ours{uint8_t(qRed(qt)), uint8_t(qGreen(qt)), uint8_t(qBlue(qt)),
                    uint8_t(qAlpha(qt))};
                ASSERT_EQ(ours, theirs.pixel(x, y)) << x << "," << y;
                if (format.bitsPerPixel >= 24) {
                    ASSERT_EQ(ours, picture.pixels.pixel(x, y)) << x << "," << y;
                }
            }
    }
}

} // namespace zel::icons
