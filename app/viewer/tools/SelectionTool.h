// Selecting a rectangle, an ellipse, a rounded rectangle, a freehand outline or a polygon. The
// rectangle shapes are dragged; the freehand outline follows the pointer while the button is down;
// the polygon takes a point for each click and ends with a double click, Alt+click or Return.
#pragma once

#include "viewer/tools/Tool.h"

#include <QPolygon>

namespace zel::viewer {

class SelectionTool : public Tool
{
public:
    SelectionTool(ToolHost& host, SelectionShape shape);

    void press(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void move(QPoint point) override;
    void release(QPoint point) override;
    void doubleClick(QPoint point) override;
    bool key(int key) override;
    void paintOverlay(QPainter& painter, const ViewTransform& view) const override;

    // A selection's outline in canvas coordinates, as the canvas draws it.
    static void paintSelection(
        QPainter& painter, const ViewTransform& view, const Selection& selection);

private:
    QPoint clamped(QPoint point) const;
    // The rectangle between the smallest and the largest coordinates of the points.
    static QRect spanned(const QPolygon& points);
    void end();

    SelectionShape shape_;
    bool dragging_ = false;
    QPoint start_;
    QPoint last_;
    QPolygon points_;
    // The largest number of points that an outline keeps; later points are not added.
    static constexpr int maximumPoints = 100'000;
};

} // namespace zel::viewer
