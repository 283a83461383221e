/*
 * Draws a picture centred within a fixed frame and maps box points back to picture pixels.
 * Painting and pixelAt() both use pictureRect(), so a click lands on the pixel that is seen there.
 */
#include "viewer/dialogs/PreviewBox.h"

#include <QPainter>

#include <cmath>

namespace zel::viewer {

PreviewBox::PreviewBox(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFixedSize(size + QSize(2 * frameWidth(), 2 * frameWidth()));
}

void PreviewBox::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

QRect PreviewBox::pictureRect() const
{
    // A 300x100 picture in the 150x138 area is first bounded to 150x100, then scaled to 150x50; a
    // smaller one keeps its size.
    QRect placed(QPoint(), picture_.size().boundedTo(contentsRect().size()));
    if (placed.size() != picture_.size())
        placed.setSize(picture_.size().scaled(placed.size(), Qt::KeepAspectRatio));
    placed.moveCenter(contentsRect().center());
    return placed;
}

QPoint PreviewBox::pixelAt(QPointF point) const
{
    const QRect placed = pictureRect();
    if (placed.isEmpty())
        return {-1, -1};
    const QPointF inside = point - placed.topLeft();
    // floor() keeps points just left of or above the picture negative; a plain cast would turn
    // -0.5 into pixel 0.
    return {int(std::floor(inside.x() * picture_.width() / placed.width())),
        int(std::floor(inside.y() * picture_.height() / placed.height()))};
}

void PreviewBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), picture_);
}

QImage middleOf(const QImage& picture, QSize size)
{
    const QRect middle(picture.width() - picture.width() / 2 - size.width() / 2,
        picture.height() - picture.height() / 2 - size.height() / 2, size.width(), size.height());
    // Without the clipping, copy() would add blank margins around a picture smaller than the
    // sample.
    return picture.copy(middle.intersected(picture.rect()));
}

} // namespace zel::viewer
