#include "viewer/tools/DrawingTool.h"

#include "viewer/Picture.h"
#include "viewer/canvas/ViewTransform.h"

namespace zel::viewer {

namespace {

QPainter::CompositionMode compositionOf(PencilMode mode)
{
    switch (mode) {
    case PencilMode::Normal:
        return QPainter::CompositionMode_SourceOver;
    case PencilMode::Xor:
        return QPainter::RasterOp_NotSourceXorDestination;
    case PencilMode::Mask:
        return QPainter::RasterOp_NotSourceAndDestination;
    case PencilMode::NotMask:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case PencilMode::Merge:
        return QPainter::RasterOp_SourceOrDestination;
    case PencilMode::MaskNot:
        return QPainter::RasterOp_SourceAndNotDestination;
    }
    return QPainter::CompositionMode_SourceOver;
}

// The raster operation of a mode on one sample of any width, as Qt's raster operations do it on
// the premultiplied samples of 8 bits; `full` is the sample's largest value.
quint16 combined(PencilMode mode, quint16 source, quint16 destination, quint16 full)
{
    switch (mode) {
    case PencilMode::Xor:
        return quint16((~source ^ destination) & full);
    case PencilMode::Mask:
        return quint16(~source & destination & full);
    case PencilMode::NotMask:
        return quint16((~source | ~destination) & full);
    case PencilMode::Merge:
        return quint16((source | destination) & full);
    case PencilMode::MaskNot:
        return quint16(source & ~destination & full);
    case PencilMode::Normal:
        break;
    }
    return source;
}

// Qt's raster operations keep the destination's alpha in the modes that can only clear bits of
// the colour or turn them over, and make the pixel opaque in the others.
bool keepsAlpha(PencilMode mode)
{
    return mode == PencilMode::Xor || mode == PencilMode::Mask;
}

} // namespace

DrawingTool::DrawingTool(ToolHost& host, DrawingKind kind, const DrawingOptions& options)
    : Tool(host)
    , kind_(kind)
    , options_(options)
    // Qt's raster operations take premultiplied pictures of 8 bits a sample only: on a 16-bit
    // picture the pencil does them itself (drawPixels). The result is turned back on commit.
    , working_(host.picture().convertToFormat(paintFormat(host.picture())))
    , edited_(editFormat(host.picture()))
{
    options_.width = std::max(options_.width, 1);
    options_.transparentWidth = std::max(options_.transparentWidth, 1);
}

void DrawingTool::drawLine(QPoint from, QPoint to)
{
    if (kind_ != DrawingKind::TransparentPencil && kind_ != DrawingKind::LineFan
        && options_.mode != PencilMode::Normal && isDeep(working_)) {
        drawPixels(from, to);
        return;
    }
    QPainter painter(&working_);
    if (kind_ == DrawingKind::TransparentPencil) {
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setPen(
            QPen(Qt::black, options_.transparentWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        const bool lineModes = kind_ != DrawingKind::LineFan;
        painter.setCompositionMode(
            lineModes ? compositionOf(options_.mode) : QPainter::CompositionMode_SourceOver);
        painter.setPen(pen(options_.colour));
    }
    strokeLine(painter, from, to);
    drawn_ = true;
}

QPen DrawingTool::pen(const QColor& colour) const
{
    // A one-pixel pen is a cosmetic line that covers exactly the pixels from end to end.
    if (options_.width <= 1)
        return QPen(colour, 0, Qt::SolidLine, Qt::SquareCap);
    return QPen(colour, options_.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void DrawingTool::strokeLine(QPainter& painter, QPoint from, QPoint to) const
{
    if (painter.pen().isCosmetic())
        painter.drawLine(from, to);
    else // through the pixels' centres
        painter.drawLine(QPointF(from) + QPointF(0.5, 0.5), QPointF(to) + QPointF(0.5, 0.5));
}

void DrawingTool::drawPixels(QPoint from, QPoint to)
{
    // The pixels that the line covers, as Qt would cover them, then the mode on each 16-bit sample.
    const int reach = options_.width + 1;
    const QRect area = QRect(from, to)
                           .normalized()
                           .adjusted(-reach, -reach, reach, reach)
                           .intersected(working_.rect());
    if (area.isEmpty())
        return;
    QImage covered(area.size(), QImage::Format_Alpha8);
    covered.fill(0);
    {
        QPainter painter(&covered);
        painter.translate(-area.topLeft());
        painter.setPen(pen(Qt::white));
        strokeLine(painter, from, to);
    }
    const QRgba64 colour = options_.colour.rgba64();
    const quint16 source[4] = {colour.red(), colour.green(), colour.blue(), 65535};
    for (int y = 0; y < area.height(); ++y) {
        const uchar* coverage = covered.constScanLine(y);
        auto* row = reinterpret_cast<quint16*>(working_.scanLine(area.top() + y));
        for (int x = 0; x < area.width(); ++x) {
            if (coverage[x] == 0)
                continue;
            quint16* pixel = row + 4 * (area.left() + x);
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = combined(options_.mode, source[channel], pixel[channel], 65535);
            if (!keepsAlpha(options_.mode))
                pixel[3] = 65535;
        }
    }
    drawn_ = true;
}

void DrawingTool::press(QPoint point, Qt::KeyboardModifiers)
{
    pressed_ = true;
    anchor_ = last_ = point;
}

void DrawingTool::move(QPoint point)
{
    if (!pressed_ || point == last_)
        return;
    switch (kind_) {
    case DrawingKind::Pencil:
    case DrawingKind::TransparentPencil:
        drawLine(last_, point);
        break;
    case DrawingKind::LineFan:
        drawLine(anchor_, point);
        break;
    case DrawingKind::StraightLines:
        break;
    }
    last_ = point;
    host_.toolChanged();
}

void DrawingTool::release(QPoint point)
{
    if (!pressed_)
        return;
    move(point);
    if (kind_ == DrawingKind::StraightLines && last_ != anchor_)
        drawLine(anchor_, last_);
    pressed_ = false;
    host_.toolChanged();
}

bool DrawingTool::key(int key)
{
    if (key != Qt::Key_Escape)
        return false;
    finish();
    return true;
}

void DrawingTool::finish()
{
    if (drawn_)
        host_.commitPicture(working_.convertToFormat(edited_));
    drawn_ = false;
    host_.toolEnded();
}

void DrawingTool::paintOverlay(QPainter& painter, const ViewTransform& view) const
{
    if (kind_ != DrawingKind::StraightLines || !pressed_ || last_ == anchor_)
        return;
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawLine(view.toView(QPointF(anchor_) + QPointF(0.5, 0.5)),
        view.toView(QPointF(last_) + QPointF(0.5, 0.5)));
    painter.restore();
}

} // namespace zel::viewer
