/*
 * Finds the texture for a menu command and composes it with a picture. The texture comes from the
 * install folder when a file there loads, and is otherwise drawn here at the picture's size. Both
 * kinds then take the same path through magick, where they are stretched to the picture before
 * being composed. The drawn patterns take their sizes from width and height, so they keep their
 * look on small and large pictures.
 */
#include "viewer/operations/Textures.h"

#include "magick/Operations.h"
#include "viewer/Picture.h"

#include <QPainter>
#include <QRandomGenerator>

#include <cmath>

namespace zel::viewer {

namespace {

// The same eight files stand here twice, once for each use, with numbers 101 apart: 675 blends
// brick.gif and 776 overlays it. The search returns the first match, so a number must stand here
// only once.
const TextureCommand textures[] = {
    {674, "brume.gif", TextureUse::Blend},
    {675, "brick.gif", TextureUse::Blend},
    {676, "embossed.gif", TextureUse::Blend},
    {677, "jeweled.gif", TextureUse::Blend},
    {678, "raindrops.gif", TextureUse::Blend},
    {679, "waves.gif", TextureUse::Blend},
    {680, "bkgrnd5.jpg", TextureUse::Blend},
    {681, "leaves.jpg", TextureUse::Blend},
    {775, "brume.gif", TextureUse::Overlay},
    {776, "brick.gif", TextureUse::Overlay},
    {777, "embossed.gif", TextureUse::Overlay},
    {778, "jeweled.gif", TextureUse::Overlay},
    {779, "raindrops.gif", TextureUse::Overlay},
    {780, "waves.gif", TextureUse::Overlay},
    {781, "bkgrnd5.jpg", TextureUse::Overlay},
    {782, "leaves.jpg", TextureUse::Overlay},
};

void scatter(QPainter& painter, QSize size, int count, int largest, QColor colour, quint32 seed)
{
    QRandomGenerator random(seed);
    painter.setPen(Qt::NoPen);
    for (int index = 0; index < count; ++index) {
        // bounded(n) gives 0 to n - 1, so the radius runs from 2 to largest + 1 and the alpha
        // below from 60 to 199. Overlapping blots therefore show through each other.
        const int radius = 2 + int(random.bounded(largest));
        QColor shade = colour;
        shade.setAlpha(60 + int(random.bounded(140)));
        painter.setBrush(shade);
        painter.drawEllipse(
            QPoint(int(random.bounded(size.width())), int(random.bounded(size.height()))), radius,
            radius * (1 + int(random.bounded(2))));
    }
}

} // namespace

// The pointer leads into the constant table, so it stays valid and is not the caller's to delete.
const TextureCommand* findTextureCommand(int command)
{
    for (const TextureCommand& texture : textures)
        if (texture.command == command)
            return &texture;
    return nullptr;
}

QImage ownTexture(const std::string& file, QSize size)
{
    QImage texture(size, QImage::Format_RGB32);
    // This grey stays as the ground of the branches that do not fill again. Those that do must
    // fill before they draw, or the fill would wipe the pattern.
    texture.fill(QColor(128, 128, 128));
    QPainter painter(&texture);
    painter.setRenderHint(QPainter::Antialiasing);
    const int width = size.width();
    const int height = size.height();
    if (file == "brick.gif") {
        texture.fill(QColor(150, 70, 50));
        painter.setPen(QPen(QColor(210, 200, 190), std::max(2, height / 60)));
        // At a height of 600 a row is 50 high and a brick 100 wide. Odd rows start their upright
        // joints at 50 instead of 0, which staggers the bricks.
        const int row = std::max(8, height / 12);
        for (int y = 0, line = 0; y < height; y += row, ++line) {
            painter.drawLine(0, y, width, y);
            for (int x = (line % 2) * row; x < width; x += 2 * row)
                painter.drawLine(x, y, x, y + row);
        }
    } else if (file == "waves.gif") {
        for (int y = 0; y < height; ++y) {
            // The sine runs through 12 times pi over the height, which makes six full waves, and
            // the grey stays within 28 to 228. The max keeps the divisor above zero.
            const int grey = 128 + int(100 * std::sin(y * 12.0 / std::max(1, height) * 3.14159));
            painter.setPen(QColor(grey, grey, grey));
            painter.drawLine(0, y, width, y);
        }
    } else if (file == "jeweled.gif") {
        const int step = std::max(10, std::min(width, height) / 10);
        // The loops run one step past the edges so that cut-off gems fill the right and lower
        // border.
        for (int y = step / 2; y < height + step; y += step)
            for (int x = step / 2; x < width + step; x += step) {
                // The gradient's centre lies a sixth of a step up and left of the gem's, which
                // puts the highlight off centre.
                QRadialGradient gem(QPointF(x - step / 6.0, y - step / 6.0), step / 2.0);
                gem.setColorAt(0, Qt::white);
                gem.setColorAt(1, QColor(40, 60, 120));
                painter.setPen(Qt::NoPen);
                painter.setBrush(gem);
                painter.drawEllipse(QPoint(x, y), step / 2 - 1, step / 2 - 1);
            }
    } else if (file == "raindrops.gif") {
        texture.fill(QColor(90, 100, 120));
        // The count grows with the area: 800 by 600 gives 480000 / 400 + 20 = 1220 drops, with a
        // largest of 13.
        scatter(painter, size, width * height / 400 + 20, std::max(3, width / 60), Qt::white, 7);
    } else if (file == "leaves.jpg") {
        texture.fill(QColor(40, 80, 30));
        scatter(painter, size, width * height / 300 + 30, std::max(4, width / 25),
            QColor(120, 190, 60), 11);
    } else if (file == "embossed.gif") {
        // Black blots first, then as many white ones; the different seeds keep the white from
        // covering the black exactly.
        scatter(painter, size, width * height / 500 + 20, std::max(4, width / 30), Qt::black, 5);
        scatter(painter, size, width * height / 500 + 20, std::max(4, width / 30), Qt::white, 6);
    } else {
        // The mists ("brume", "bkgrnd5"): soft clouds of light.
        scatter(painter, size, width * height / 800 + 20, std::max(8, width / 8), Qt::white,
            file == "brume.gif" ? 3 : 4);
    }
    return texture;
}

Result<QImage> withTexture(
    const QImage& picture, const TextureCommand& command, const std::filesystem::path& installPath)
{
    QImage texture;
    const auto installed = installPath / "textures" / command.file;
    if (!installPath.empty() && std::filesystem::exists(installed))
        if (auto loaded = loadPicture(installed))
            texture = loaded->picture;
    // Still null when there is no install path, no such file or a file that fails to load; none of
    // these is reported as an error.
    if (texture.isNull())
        texture = ownTexture(command.file, picture.size());
    return toMagick(texture).and_then([&](magick::Image overlay) {
        return throughMagick(picture, [&](const magick::Image& image) -> Result<magick::Image> {
            // An installed file can have any size, so it is fitted to the picture here; a failure
            // ends the work before composing.
            auto stretched = overlay.resized(image.width(), image.height());
            if (!stretched)
                return stretched;
            if (command.use == TextureUse::Blend)
                return magick::composed(image, *stretched, "Dissolve", 0, 0, "30");
            return magick::composed(image, *stretched, "Subtract", 0, 0);
        });
    });
}

} // namespace zel::viewer
