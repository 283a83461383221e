/*
 * Maps points and rectangles between picture pixels and canvas positions. Every setter stores its
 * value and then clamps the scroll offset, so the offset stays in range whichever input changes.
 * Both directions use the same origin, the centring offset minus the scroll, and the same scale
 * for each axis, so they undo each other up to the rounding down to a whole pixel.
 */
#include "viewer/canvas/ViewTransform.h"

#include <algorithm>
#include <cmath>

namespace zel::viewer {

void ViewTransform::setPictureSize(QSize size)
{
    picture_ = size;
    clampScroll();
}

void ViewTransform::setViewportSize(QSize size)
{
    viewport_ = size;
    clampScroll();
}

void ViewTransform::setScale(double scale)
{
    scale_ = std::clamp(scale, minimumScale, maximumScale);
    clampScroll();
}

void ViewTransform::setFitted(bool fitted)
{
    fitted_ = fitted;
    clampScroll();
}

void ViewTransform::setScroll(QPoint scroll)
{
    scroll_ = scroll;
    clampScroll();
}

QSize ViewTransform::shownSize() const
{
    if (fitted_)
        return viewport_;
    return {
        int(std::lround(picture_.width() * scale_)), int(std::lround(picture_.height() * scale_))};
}

QPoint ViewTransform::centreOffset() const
{
    // Only one of centring and scrolling acts on an axis: a picture wider than the canvas gives a
    // negative difference here, which becomes 0.
    const QSize shown = shownSize();
    return {std::max(0, viewport_.width() / 2 - shown.width() / 2),
        std::max(0, viewport_.height() / 2 - shown.height() / 2)};
}

QSize ViewTransform::scrollRange() const
{
    const QSize shown = shownSize();
    return {std::max(0, shown.width() - viewport_.width()),
        std::max(0, shown.height() - viewport_.height())};
}

double ViewTransform::scaleX() const
{
    // Fitting stretches each axis on its own and ignores scale_: a picture 200 wide on a canvas
    // 800 wide gives 4. The width test prevents a division by zero.
    if (fitted_ && picture_.width() > 0)
        return double(viewport_.width()) / picture_.width();
    return scale_;
}

double ViewTransform::scaleY() const
{
    if (fitted_ && picture_.height() > 0)
        return double(viewport_.height()) / picture_.height();
    return scale_;
}

void ViewTransform::clampScroll()
{
    const QSize range = scrollRange();
    scroll_
        = {std::clamp(scroll_.x(), 0, range.width()), std::clamp(scroll_.y(), 0, range.height())};
}

QPointF ViewTransform::toView(QPointF point) const
{
    const QPoint origin = centreOffset() - scroll_;
    return {origin.x() + point.x() * scaleX(), origin.y() + point.y() * scaleY()};
}

QRectF ViewTransform::toView(const QRectF& area) const
{
    return {toView(area.topLeft()), toView(area.bottomRight())};
}

QPoint ViewTransform::toPicture(QPointF viewPoint) const
{
    const QPoint origin = centreOffset() - scroll_;
    // Rounding down rather than towards zero keeps a point just left of the picture outside it:
    // -0.5 gives -1, not pixel 0.
    return {int(std::floor((viewPoint.x() - origin.x()) / scaleX())),
        int(std::floor((viewPoint.y() - origin.y()) / scaleY()))};
}

bool ViewTransform::insidePicture(QPoint point) const
{
    return QRect(QPoint(0, 0), picture_).contains(point);
}

QRect ViewTransform::pictureArea(const QRect& viewArea) const
{
    // Every pixel that the area touches, even by a part of it.
    const QPoint topLeft = toPicture(viewArea.topLeft());
    // right() names the last canvas pixel, not its far edge. At scale 0.5, canvas pixel 3 covers
    // picture pixels 6 and 7: 3 / 0.5 gives 6, but 3.999 / 0.5 gives 7.998 and so 7.
    const QPoint bottomRight
        = toPicture(QPointF(viewArea.right() + 0.999, viewArea.bottom() + 0.999));
    return QRect(topLeft, bottomRight).intersected(QRect(QPoint(0, 0), picture_));
}

} // namespace zel::viewer
