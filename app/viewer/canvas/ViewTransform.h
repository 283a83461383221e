// The one mapping between picture and canvas coordinates. The picture is drawn at a scale (or
// stretched to the canvas when fitted), centred while it is smaller than the canvas and scrolled
// while it is larger. Painting, the pointer read-out and every tool go through it.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace zel::viewer {

class ViewTransform
{
public:
    static constexpr double minimumScale = 1.0 / 32;
    static constexpr double maximumScale = 32;

    void setPictureSize(QSize size);
    void setViewportSize(QSize size);
    // Keeps the scale within its bounds; the scroll position is kept in range.
    void setScale(double scale);
    void setFitted(bool fitted);
    void setScroll(QPoint scroll);

    QSize pictureSize() const { return picture_; }
    double scale() const { return scale_; }
    bool fitted() const { return fitted_; }
    QPoint scroll() const { return scroll_; }

    // The size of the drawn picture and where its top-left corner lies when not scrolled.
    QSize shownSize() const;
    QPoint centreOffset() const;
    // How far each axis can scroll: the shown size beyond the canvas, 0 when it fits.
    QSize scrollRange() const;

    QPointF toView(QPointF picturePoint) const;
    QRectF toView(const QRectF& pictureRect) const;
    // The pixel under a canvas point; may lie outside the picture.
    QPoint toPicture(QPointF viewPoint) const;
    bool insidePicture(QPoint picturePoint) const;
    // The pixels of the picture that a canvas area shows, clipped to the picture.
    QRect pictureArea(const QRect& viewArea) const;

private:
    double scaleX() const;
    double scaleY() const;
    void clampScroll();

    QSize picture_;
    QSize viewport_;
    double scale_ = 1;
    bool fitted_ = false;
    QPoint scroll_;
};

} // namespace zel::viewer
