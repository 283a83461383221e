/*
 * Paints one picture at its own size and turns left-button drags into an offset, pan_, which
 * painting subtracts from the picture's resting place. A press records the pointer and the offset,
 * each move works out a new offset from those two, and a release ends the drag. The offset stays
 * within panRange, which is zero along a side where the picture fits.
 */
#include "viewer/fullscreen/FullScreenView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace zel::viewer {

FullScreenView::FullScreenView(QImage picture, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , picture_(std::move(picture))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt does not clear the background with this set, so paintEvent must fill the whole repainted
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
}

QSize FullScreenView::panRange() const
{
    return {std::max(0, picture_.width() - width()), std::max(0, picture_.height() - height())};
}

QPoint FullScreenView::pictureOrigin() const
{
    // A side longer than the window starts at 0, so that pan_ counts from the picture's edge: 3000
    // pixels in a window of 1920 give 960 - 1500, raised to 0.
    const QPoint centred(std::max(0, width() / 2 - picture_.width() / 2),
        std::max(0, height() / 2 - picture_.height() / 2));
    return centred - pan_;
}

void FullScreenView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    const QPoint origin = pictureOrigin();
    // Only the part of the picture under the repainted area is drawn.
    const QRect area = event->rect().translated(-origin).intersected(picture_.rect());
    if (!area.isEmpty())
        painter.drawImage(area.topLeft() + origin, picture_, area);
}

void FullScreenView::keyPressEvent(QKeyEvent*)
{
    close();
}

void FullScreenView::mousePressEvent(QMouseEvent* event)
{
    const QSize range = panRange();
    if (event->button() != Qt::LeftButton || (range.width() == 0 && range.height() == 0))
        return;
    panning_ = true;
    pressPoint_ = event->position().toPoint();
    panAtPress_ = pan_;
    setCursor(Qt::ClosedHandCursor);
}

void FullScreenView::mouseMoveEvent(QMouseEvent* event)
{
    if (!panning_)
        return;
    // Measured from the press, not from the last move, so a drag past the edge adds up no error.
    const QPoint wanted = panAtPress_ + pressPoint_ - event->position().toPoint();
    const QSize range = panRange();
    pan_ = {std::clamp(wanted.x(), 0, range.width()), std::clamp(wanted.y(), 0, range.height())};
    update();
}

void FullScreenView::mouseReleaseEvent(QMouseEvent*)
{
    panning_ = false;
    setCursor(Qt::ArrowCursor);
}

void showPictureFullScreen(const QImage& picture, QWidget* owner)
{
    auto* view = new FullScreenView(picture, owner);
    view->showFullScreen();
    view->activateWindow();
    view->setFocus();
}

} // namespace zel::viewer
