/*
 * Holds the edits that turn one picture into another. Commands that need nothing but the picture
 * stand in a table of command numbers and functions, which findOperation searches; most of them
 * are lists of ImageMagick options wrapped by options(), the rest compose or paint in several
 * steps. Edits that need a selection, a point or a size are functions of their own beside the
 * table. Each edit takes its source as const and returns a new picture, and those that can fail
 * return an error in its place, so the caller's picture stays as it was.
 */
#include "viewer/operations/Operations.h"

#include "magick/Operations.h"
#include "viewer/Picture.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <string>
#include <vector>

namespace zel::viewer {

namespace {

using Options = std::vector<std::string>;

// The list is moved into the returned function, which therefore can be kept in the table and
// called any number of times.
std::function<Result<QImage>(const QImage&)> options(Options list)
{
    return [list = std::move(list)](const QImage& picture) {
        return throughMagick(
            picture, [&](const magick::Image& image) { return magick::withOptions(image, list); });
    };
}

Options reduce(int colours)
{
    // "-dither" takes its method as a value; without one it would swallow the next option.
    return {"-dither", "FloydSteinberg", "-colors", std::to_string(colours)};
}

// Grey comes first, so that "-colors" counts grey levels. Unlike "-dither", "+dither" takes no
// value, so the next option may follow it directly.
Options grey(int levels, bool dither)
{
    Options list{"-colorspace", "gray"};
    if (dither)
        list.insert(list.end(), {"-dither", "FloydSteinberg"});
    else
        list.push_back("+dither");
    list.insert(list.end(), {"-colors", std::to_string(levels)});
    return list;
}

Options space(const char* name)
{
    return {"-colorspace", name, "-colors", "150000"};
}

Result<QImage> pixelated(const QImage& picture)
{
    // Blocks of ten pixels; the picture keeps its size exactly.
    const int width = picture.width();
    const int height = picture.height();
    // A picture of 1234 x 567 is sampled down to 123 x 56 and back up to 1234 x 567. The lower
    // limit of 1 keeps a side under ten pixels from becoming 0, and "!" makes ImageMagick take
    // both sides as given instead of keeping the proportions.
    const std::string small
        = std::to_string(std::max(1, width / 10)) + "x" + std::to_string(std::max(1, height / 10));
    const std::string whole = std::to_string(width) + "x" + std::to_string(height) + "!";
    return options({"-sample", small + "!", "-sample", whole})(picture);
}

Result<QImage> gloomyFilm(const QImage& picture)
{
    return throughMagick(picture, [](const magick::Image& image) -> Result<magick::Image> {
        const Options pass{"-modulate", "110", "-colorspace", "GRAY", "-colorize", "10/30/50"};
        auto film = image.clone();
        // Each run works on the result of the one before: the tint of one run is turned to grey by
        // the next, and only the last tint remains to be negated. The first failure ends the loop
        // and is returned below.
        for (int run = 0; run < 5 && film; ++run)
            film = magick::withOptions(*film, pass);
        if (!film)
            return film;
        const Options negate{"-negate"};
        return magick::withOptions(*film, negate);
    });
}

Result<QImage> differenceWith(const QImage& picture, const char* generator)
{
    return throughMagick(picture, [&](const magick::Image& image) -> Result<magick::Image> {
        // Made in the picture's own size, so that laid at 0,0 it covers the picture exactly.
        // "Difference" leaves the distance between the two colours in each channel, so black parts
        // of the overlay change nothing.
        auto overlay = magick::generated(generator, image.width(), image.height());
        if (!overlay)
            return overlay;
        return magick::composed(image, *overlay, "Difference", 0, 0);
    });
}

Result<QImage> roundedCorners(const QImage& picture)
{
    // The rounded rectangle over the whole picture with corners of 75 pixels; outside it the
    // picture is black.
    QImage result = picture.convertToFormat(paintFormat(picture));
    QPainterPath outside;
    outside.addRect(result.rect());
    QPainterPath inside;
    inside.addRoundedRect(QRectF(result.rect()), 75, 75);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    // Taking the rounded shape out of the full rectangle leaves just the four corner pieces to
    // fill. Qt limits the radius to half a side, so a picture narrower than 150 pixels gets
    // smaller corners.
    painter.fillPath(outside.subtracted(inside), Qt::black);
    painter.end();
    return result.convertToFormat(editFormat(picture));
}

Result<QImage> dropShadow(const QImage& picture)
{
    // The shadow has the picture's shape: grey wherever the picture is opaque, as much as it is.
    constexpr int offset = 8;
    constexpr int blur = 4;
    // A picture of 100 x 80 gives 116 x 96: one offset for moving the shadow right and down, and
    // another for the blur to fade out beyond it.
    QImage shadow(picture.width() + 2 * offset, picture.height() + 2 * offset, editFormat(picture));
    QImage shape = picture.convertToFormat(paintFormat(picture));
    if (shadow.isNull() || shape.isNull())
        return fail("not enough memory for the shadow");
    {
        QPainter painter(&shape);
        // SourceIn paints the grey only as strongly as the pixel beneath is opaque, so a half
        // transparent pixel becomes half transparent grey and a clear one stays clear.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(shape.rect(), QColor(96, 96, 96));
    }
    shadow.fill(Qt::white);
    {
        QPainter painter(&shadow);
        painter.drawImage(QPoint(offset, offset), shape);
    }
    auto soft = options({"-blur", "0x" + std::to_string(blur)})(shadow);
    if (!soft)
        return soft;
    QPainter painter(&*soft);
    // Drawn after the blur, so that only the shadow is softened.
    painter.drawImage(QPoint(0, 0), picture);
    // The painter has to let go of the picture before the return moves it, since local objects are
    // destroyed only after that.
    painter.end();
    return soft;
}

// Inverts red, green and blue inside the area of a picture in its edit format.
void invert(QImage& picture, QRect area)
{
    // Either depth has four channels to a pixel, so pixel x starts at 4 * x, counted in bytes or
    // in 16-bit samples. The fourth channel is left alone. The area is not checked and must lie
    // within the picture.
    const bool deep = isDeep(picture);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        uchar* row = picture.scanLine(y);
        auto* samples = reinterpret_cast<quint16*>(row);
        for (int x = area.left(); x <= area.right(); ++x)
            for (int channel = 0; channel < 3; ++channel) {
                if (deep)
                    samples[4 * x + channel] = quint16(65535 - samples[4 * x + channel]);
                else
                    row[4 * x + channel] = uchar(255 - row[4 * x + channel]);
            }
    }
}

// Five copies, each two thirds of the one before, laid centred into one another; the inverted kind
// inverts the area of every other copy instead of laying it.
Result<QImage> steps(const QImage& picture, bool inverted)
{
    // invert writes the channels directly and relies on this format.
    QImage result = picture.convertToFormat(editFormat(picture));
    QSize size = picture.size();
    for (int step = 0; step < 5; ++step) {
        // Whole-number division rounds down: 900 x 600 gives 600 x 400, 400 x 266, 266 x 177, 177
        // x 118 and 118 x 78. A tiny picture reaches 0 before the fifth step and ends the loop
        // early.
        size = QSize(size.width() * 2 / 3, size.height() * 2 / 3);
        if (size.isEmpty())
            break;
        const QPoint at(
            (picture.width() - size.width()) / 2, (picture.height() - size.height()) / 2);
        // Steps 0, 2 and 4 invert what has been laid so far, steps 1 and 3 lay a copy on top; the
        // order therefore decides the result.
        if (inverted && step % 2 == 0) {
            invert(result, QRect(at, size));
            continue;
        }
        // Scaled from the source each time, not from the last copy, so that the blur of repeated
        // scaling does not add up.
        auto smaller = resized(picture, size.width(), size.height(), "Lanczos");
        if (!smaller)
            return smaller;
        QPainter painter(&result);
        // Replaces the pixels beneath, transparency included; the usual mode would let the larger
        // copy show through clear parts.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(at, *smaller);
    }
    return result;
}

// The numbers are the commands that findOperation looks for; their order has no meaning, but of
// two equal numbers only the first would be found. The entries are built while the program starts,
// so static initialisers in other files must not depend on them. Functions that need a further
// argument are wrapped in a lambda that supplies it.
const Operation table[] = {
    {313, options(reduce(4))},
    {314, options(reduce(8))},
    {315, options(reduce(16))},
    {316, options(reduce(32))},
    {317, options(reduce(64))},
    {318, options(reduce(128))},
    {319, options(reduce(216))},
    {320, options(reduce(256))},
    {633, options(grey(4, false))},
    {634, options(grey(8, false))},
    {635, options(grey(16, false))},
    {636, options(grey(32, false))},
    {637, options(grey(64, false))},
    {638, options(grey(128, false))},
    {639, options(grey(256, false))},
    {641, options(grey(4, true))},
    {642, options(grey(8, true))},
    {643, options(grey(16, true))},
    {644, options(grey(32, true))},
    {645, options(grey(64, true))},
    {646, options(grey(128, true))},
    {647, options(grey(256, true))},
    {537, options(space("cmyk"))},
    {465, options(space("gray"))},
    {538, options(space("ohta"))},
    // Plain "rgb" is linear light and darkens the picture.
    {534, options(space("sRGB"))},
    {539, options(space("xyz"))},
    {540, options(space("ycbcr"))},
    {535, options(space("yiq"))},
    {541, options(space("ypbpr"))},
    {542, options(space("yuv"))},
    {463, options({"-colorspace", "gray", "-emboss", "2", "-colorize", "0/0/75"})},
    {467, options({"-colorize", "35/0/5", "+noise", "laplacian"})},
    {564, options({"-modulate", "110", "-colorspace", "OHTA", "-gamma", "1.25/1/0.66"})},
    {580, options({"-monochrome"})},
    {657, pixelated},
    {705, gloomyFilm},
    {406, options({"-enhance"})},
    {433, options({"-equalize"})},
    {449, options({"-negate"})},
    {521, options({"-normalize"})},
    // "降低" lowers the contrast and "提高" raises it.
    {441, options({"+contrast"})},
    {442, options({"-contrast"})},
    {686, options({"-gamma", "1.5"})},
    {687, options({"-gamma", "0.5"})},
    {438, options({"-flip"})},
    {439, options({"-flop"})},
    {546, options({"-despeckle"})},
    {464, options({"-spread", "50"})},
    {684, options({"-fill", "rgb(5,5,5)", "-colorize", "5/0/0"})},
    {685, options({"-fill", "rgb(251,251,251)", "-colorize", "5/0/0"})},
    {457, [](const QImage& picture) { return differenceWith(picture, "gradient:green-blue"); }},
    {466, [](const QImage& picture) { return differenceWith(picture, "plasma:"); }},
    {601, roundedCorners},
    {658, dropShadow},
    {812, [](const QImage& picture) { return steps(picture, false); }},
    {813, [](const QImage& picture) { return steps(picture, true); }},
};

} // namespace

std::span<const Operation> operations()
{
    return table;
}

// Null for a command that is not in the table. The pointer leads into the table itself and stays
// valid while the program runs; the caller does not own it.
const Operation* findOperation(int command)
{
    const auto found = std::find_if(std::begin(table), std::end(table),
        [command](const Operation& operation) { return operation.command == command; });
    return found == std::end(table) ? nullptr : found;
}

Result<QImage> cropped(const QImage& picture, const Selection& selection)
{
    // A selection that sticks out is cut to the picture; an empty one, or one wholly outside,
    // fails.
    const QRect area = selection.bounds.intersected(picture.rect());
    if (area.isEmpty())
        return fail("请选择要修剪的区域。");
    QImage result = picture.copy(area).convertToFormat(editFormat(picture));
    // A rectangle is finished here; the other shapes go on to have the pixels outside them made
    // transparent.
    if (selection.shape == SelectionShape::Rectangle)
        return result;
    QPainterPath shape;
    const QRectF local(QPointF(0, 0), QSizeF(area.size()));
    switch (selection.shape) {
    case SelectionShape::Ellipse:
        shape.addEllipse(local);
        break;
    case SelectionShape::RoundedRectangle: {
        // A quarter of the shorter side: an area of 200 x 80 gets corners of 20.
        const double corner = std::min(local.width(), local.height()) / 4;
        shape.addRoundedRect(local, corner, corner);
        break;
    }
    // The remaining shapes are drawn from their points. These are given in picture coordinates, so
    // the area's corner is taken off, and the half moves each to the middle of its pixel. Closing
    // the path joins the last point to the first.
    default: {
        QPolygonF outline;
        for (const QPoint& point : selection.points)
            outline << QPointF(point - area.topLeft()) + QPointF(0.5, 0.5);
        shape.addPolygon(outline);
        shape.closeSubpath();
        break;
    }
    }
    // Filled without antialiasing, so a pixel is either inside or outside. Only outside pixels are
    // changed; those inside keep the transparency they had.
    QImage mask(area.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.fillPath(shape, Qt::white);
    }
    for (int y = 0; y < result.height(); ++y) {
        const uchar* inside = mask.constScanLine(y);
        for (int x = 0; x < result.width(); ++x)
            if (inside[x] == 0)
                setOpaque(result, x, y, false);
    }
    return result;
}

Result<QImage> chopped(const QImage& picture, const QRect& area)
{
    const QRect chop = area.intersected(picture.rect());
    if (chop.isEmpty())
        return fail("请选择要砍掉的区域。");
    // The area was cut to the picture above, so equal sides mean that all of it was marked and
    // nothing would be left.
    if (chop.width() == picture.width() && chop.height() == picture.height())
        return fail("the whole picture would be taken out");
    return throughMagick(picture, [&](const magick::Image& image) {
        return magick::chopped(image, chop.x(), chop.y(), chop.width(), chop.height());
    });
}

// Fills outwards from the seed over pixels of exactly the same colour that touch by a side; a
// diagonal touch does not connect them. The stack of pending points takes the place of recursion,
// which a large even area would drive too deep.
Result<QImage> transparentFrom(const QImage& picture, QPoint seed)
{
    if (!picture.rect().contains(seed))
        return fail("the point lies outside the picture");
    QImage result = picture.convertToFormat(editFormat(picture));
    // Colours are compared at the picture's own depth.
    const auto colourAt = [&](QPoint point) { return result.pixelColor(point).rgba64(); };
    // Read before the loop, because the seed's own pixel is the first to be changed.
    const QRgba64 wanted = colourAt(seed);
    std::vector<QPoint> pending{seed};
    std::vector<bool> seen(size_t(result.width()) * size_t(result.height()));
    while (!pending.empty()) {
        const QPoint point = pending.back();
        pending.pop_back();
        // Neighbours are put on the stack unchecked, so points beyond the edge arrive here and
        // must be dropped before the index is worked out.
        if (!result.rect().contains(point))
            continue;
        const size_t index = size_t(point.y()) * size_t(result.width()) + size_t(point.x());
        // A cleared pixel usually stops matching by itself, but one that was transparent from the
        // start may still match; without `seen` the fill could then go round for ever.
        if (seen[index] || colourAt(point) != wanted)
            continue;
        seen[index] = true;
        setOpaque(result, point.x(), point.y(), false);
        pending.insert(pending.end(),
            {point + QPoint(1, 0), point - QPoint(1, 0), point + QPoint(0, 1),
                point - QPoint(0, 1)});
    }
    return result;
}

QImage withoutTransparency(const QImage& picture)
{
    QImage result = picture.convertToFormat(editFormat(picture));
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            setOpaque(result, x, y, true);
    return result;
}

// Looks row by row from the top for the first wholly transparent pixel and returns the colour
// stored under it. Partly transparent pixels do not count, and without a match the result is an
// invalid QColor.
QColor transparentColour(const QImage& picture)
{
    // This format keeps colours unmultiplied, so a pixel with alpha 0 can still have a colour to
    // read.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x)
            if (row[4 * x + 3] == 0)
                return QColor(row[4 * x], row[4 * x + 1], row[4 * x + 2]);
    }
    return {};
}

Result<QImage> resized(const QImage& picture, int width, int height, const char* filter)
{
    // Stops a zero or negative side before it gets to ImageMagick; `filter` is passed on by name,
    // as steps does with "Lanczos".
    if (width <= 0 || height <= 0)
        return fail("the new size must be at least 1 x 1");
    return throughMagick(
        picture, [&](const magick::Image& image) { return image.resized(width, height, filter); });
}

} // namespace zel::viewer
