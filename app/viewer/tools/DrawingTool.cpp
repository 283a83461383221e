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

} // namespace

DrawingTool::DrawingTool(ToolHost& host, DrawingKind kind, const DrawingOptions& options)
    : Tool(host)
    , kind_(kind)
    , options_(options)
    // Raster operations need a premultiplied picture of 8 bits a sample; other drawing keeps a
    // 16-bit picture's depth. The result is turned back on commit.
    , working_(host.picture().convertToFormat(
          options.mode == PencilMode::Normal || kind == DrawingKind::LineFan
              ? paintFormat(host.picture())
              : QImage::Format_ARGB32_Premultiplied))
    , edited_(editFormat(host.picture()))
{
    options_.width = std::max(options_.width, 1);
    options_.transparentWidth = std::max(options_.transparentWidth, 1);
}

void DrawingTool::drawLine(QPoint from, QPoint to)
{
    QPainter painter(&working_);
    if (kind_ == DrawingKind::TransparentPencil) {
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setPen(
            QPen(Qt::black, options_.transparentWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        const bool lineModes = kind_ != DrawingKind::LineFan;
        painter.setCompositionMode(
            lineModes ? compositionOf(options_.mode) : QPainter::CompositionMode_SourceOver);
        // A one-pixel pen is a cosmetic line that covers exactly the pixels from end to end.
        if (options_.width <= 1)
            painter.setPen(QPen(options_.colour, 0, Qt::SolidLine, Qt::SquareCap));
        else
            painter.setPen(
                QPen(options_.colour, options_.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    if (painter.pen().isCosmetic())
        painter.drawLine(from, to);
    else // through the pixels' centres
        painter.drawLine(QPointF(from) + QPointF(0.5, 0.5), QPointF(to) + QPointF(0.5, 0.5));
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
