/*
 * Turns mouse and key events into a selection in picture coordinates. Pointer positions pass
 * through clamped() first; the dragged shapes then keep only start_ and last_, while the freehand
 * outline and the polygon gather points_. end() makes the Selection from that state, commits it to
 * the host and then reports the tool as ended. While the user is still working, paintOverlay()
 * builds a provisional Selection from the same members and draws it with paintSelection(), which
 * is static and so can draw a finished selection too.
 */
#include "viewer/tools/SelectionTool.h"

#include "viewer/canvas/ViewTransform.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zel::viewer {

SelectionTool::SelectionTool(ToolHost& host, SelectionShape shape)
    : Tool(host)
    , shape_(shape)
{
}

QPoint SelectionTool::clamped(QPoint point) const
{
    // A point past the last pixel stands for the picture's far edge, so that a drag can take the
    // last row and column.
    const QSize size = host_.picture().size();
    // The upper limits are the width and height themselves, not one less: in a picture 640 wide, a
    // drag from x 0 to x 640 spans 640 columns.
    return {std::clamp(point.x(), 0, size.width()), std::clamp(point.y(), 0, size.height())};
}

void SelectionTool::press(QPoint point, Qt::KeyboardModifiers modifiers)
{
    point = clamped(point);
    if (shape_ == SelectionShape::Polygon) {
        // Alt+click closes the polygon with the points taken so far; its own position is not
        // added.
        if (modifiers & Qt::AltModifier) {
            end();
            return;
        }
        if (points_.size() < maximumPoints)
            points_ << point;
        last_ = point;
        host_.toolChanged();
        return;
    }
    dragging_ = true;
    start_ = last_ = point;
    points_.clear();
    if (shape_ == SelectionShape::Freehand)
        points_ << point;
    host_.toolChanged();
}

void SelectionTool::move(QPoint point)
{
    point = clamped(point);
    if (shape_ == SelectionShape::Polygon) {
        // Between clicks the polygon only remembers the pointer, for the loose end that
        // paintOverlay() draws.
        last_ = point;
        if (!points_.isEmpty())
            host_.toolChanged();
        return;
    }
    if (!dragging_)
        return;
    last_ = point;
    if (shape_ == SelectionShape::Freehand && points_.size() < maximumPoints)
        points_ << point;
    host_.toolChanged();
}

void SelectionTool::release(QPoint point)
{
    if (shape_ == SelectionShape::Polygon || !dragging_)
        return;
    // The release point counts as the last movement. move() ignores dragged shapes once dragging_
    // is false, so the flag may be cleared only afterwards.
    move(point);
    dragging_ = false;
    end();
}

void SelectionTool::doubleClick(QPoint)
{
    if (shape_ == SelectionShape::Polygon)
        end();
}

bool SelectionTool::key(int key)
{
    if (key == Qt::Key_Escape) {
        host_.toolEnded();
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shape_ == SelectionShape::Polygon) {
        end();
        return true;
    }
    return false;
}

QRect SelectionTool::spanned(const QPolygon& points)
{
    // The points are edges between pixels: a drag from x 50 to x 250 takes 200 columns.
    const QRect inclusive = points.boundingRect();
    // QPolygon's bounding rectangle includes both end points, so x 50 to x 250 has a width of 201
    // there and 200 here. A click without movement gives 0 x 0.
    return {inclusive.topLeft(), inclusive.size() - QSize(1, 1)};
}

void SelectionTool::end()
{
    Selection selection;
    selection.shape = shape_;
    if (shape_ == SelectionShape::Freehand || shape_ == SelectionShape::Polygon) {
        selection.points = points_;
        // Fewer than three points enclose no area, so bounds keeps its default; the points are
        // still passed on.
        if (points_.size() >= 3)
            selection.bounds = spanned(points_);
    } else {
        selection.bounds = spanned(QPolygon({start_, last_}));
    }
    selection.bounds = selection.bounds.intersected(QRect(QPoint(0, 0), host_.picture().size()));
    host_.commitSelection(selection);
    host_.toolEnded();
}

void SelectionTool::paintOverlay(QPainter& painter, const ViewTransform& view) const
{
    Selection shown;
    shown.shape = shape_;
    if (shape_ == SelectionShape::Freehand || shape_ == SelectionShape::Polygon) {
        shown.points = points_;
        // The pointer serves as a trial corner. It goes into the copy only, so end() does not
        // select it.
        if (shape_ == SelectionShape::Polygon && !points_.isEmpty())
            shown.points << last_;
        shown.bounds = spanned(shown.points);
    } else if (dragging_) {
        shown.bounds = spanned(QPolygon({start_, last_}));
    }
    paintSelection(painter, view, shown);
}

void SelectionTool::paintSelection(
    QPainter& painter, const ViewTransform& view, const Selection& selection)
{
    QPainterPath path;
    const QRectF area = view.toView(QRectF(selection.bounds));
    switch (selection.shape) {
    case SelectionShape::Rectangle:
        path.addRect(area);
        break;
    case SelectionShape::Ellipse:
        path.addEllipse(area);
        break;
    case SelectionShape::RoundedRectangle: {
        // A quarter of the shorter side: an area of 200 x 80 gets corners of radius 20.
        const double corner = std::min(area.width(), area.height()) / 4;
        path.addRoundedRect(area, corner, corner);
        break;
    }
    case SelectionShape::Freehand:
    case SelectionShape::Polygon: {
        QPolygonF outline;
        for (const QPoint& point : selection.points)
            outline << view.toView(QPointF(point));
        path.addPolygon(outline);
        path.closeSubpath();
        break;
    }
    }
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // A white line under a dashed black one stays visible on any picture.
    painter.setPen(QPen(Qt::white, 1));
    painter.drawPath(path);
    painter.setPen(QPen(Qt::black, 1, Qt::DashDotDotLine));
    painter.drawPath(path);
    painter.restore();
}

} // namespace zel::viewer
