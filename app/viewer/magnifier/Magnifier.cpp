/*
 * Shows a still picture of the screen in a full-screen window and paints an enlarged piece of it
 * around the pointer while the left button is down. showMagnifier takes the picture, turns the
 * stored settings into LensOptions and opens the window. The mouse handlers only change pressed_
 * and pointer_ and ask for a repaint; paintEvent builds the lens afresh from these through
 * lensPicture, so nothing drawn is ever read back as screen content.
 */
#include "viewer/magnifier/Magnifier.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace zel::viewer {

// A factor or width of zero or less falls back to 3 or 100, so the lens always has a size.
LensOptions lensOptionsFrom(const core::ZoomOptions& zoom)
{
    LensOptions options;
    options.factor = zoom.factor > 0 ? zoom.factor : 3;
    options.width = zoom.width > 0 ? zoom.width : 100;
    options.rounded = zoom.rounded != 0;
    options.border = zoom.border != 0;
    options.smooth = zoom.fast != 0;
    return options;
}

QImage lensPicture(const QImage& screen, QPoint centre, const LensOptions& options)
{
    const int factor = std::max(1, options.factor);
    // A lens of 100 at factor 3 takes a square of 33 pixels and enlarges it to 100. A factor above
    // the width still takes one pixel.
    const int side = std::max(1, options.width / factor);
    const QRect source(centre.x() - side / 2, centre.y() - side / 2, side, side);
    QImage piece(side, side, QImage::Format_RGB32);
    // Near the screen's edge the square reaches beyond the picture, and that part stays black.
    piece.fill(Qt::black);
    {
        QPainter painter(&piece);
        painter.drawImage(QPoint(0, 0), screen, source);
    }
    return piece.scaled(options.width, options.width, Qt::IgnoreAspectRatio,
        options.smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
}

Magnifier::Magnifier(QImage screen, LensOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , screen_(std::move(screen))
    , options_(options)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

QRect Magnifier::lensRect() const
{
    const int side = options_.width;
    return {pointer_.x() - side / 2, pointer_.y() - side / 2, side, side};
}

void Magnifier::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Window and screen picture share their coordinates, so one rectangle serves as target and
    // source; this also wipes the lens from its former place.
    painter.drawImage(event->rect(), screen_, event->rect());
    if (!pressed_)
        return;
    const QRect lens = lensRect();
    const QImage zoomed = lensPicture(screen_, pointer_, options_);
    QPainterPath shape;
    if (options_.rounded)
        shape.addEllipse(QRectF(lens));
    else
        shape.addRect(QRectF(lens));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(shape);
    painter.drawImage(lens.topLeft(), zoomed);
    // The frame's pen is centred on the outline, so the clip would cut off its outer half.
    painter.setClipping(false);
    if (options_.border) {
        painter.setPen(QPen(Qt::black, 2));
        painter.drawPath(shape);
    }
}

void Magnifier::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
}

void Magnifier::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    pointer_ = event->position().toPoint();
    setCursor(Qt::BlankCursor);
    update();
}

void Magnifier::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_)
        return;
    const QRect before = lensRect();
    pointer_ = event->position().toPoint();
    // Covers the old lens, to erase it, and the new one; the margin takes in the frame, which
    // reaches past the lens.
    update(before.united(lensRect()).adjusted(-2, -2, 2, 2));
}

void Magnifier::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        close();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = false;
    setCursor(Qt::CrossCursor);
    update();
}

void showMagnifier(QWidget* owner, const core::ZoomOptions& zoom)
{
    QScreen* screen = owner->screen();
    QImage shot;
    // X11 lets a program read the whole screen; elsewhere only our own window is at hand.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        shot = screen->grabWindow(0).toImage();
    if (shot.isNull()) {
        // A black picture of the screen's size with the window at its own place on it: a window at
        // 2120,100 on a screen that starts at 1920,0 is drawn at 200,100.
        shot = QImage(screen->geometry().size(), QImage::Format_RGB32);
        shot.fill(Qt::black);
        QPainter painter(&shot);
        const QPoint at = owner->window()->mapToGlobal(QPoint(0, 0)) - screen->geometry().topLeft();
        painter.drawPixmap(at, owner->window()->grab());
    }
    auto* magnifier
        = new Magnifier(shot.convertToFormat(QImage::Format_RGB32), lensOptionsFrom(zoom), owner);
    magnifier->setGeometry(screen->geometry());
    magnifier->showFullScreen();
    magnifier->activateWindow();
    magnifier->setFocus();
}

} // namespace zel::viewer
