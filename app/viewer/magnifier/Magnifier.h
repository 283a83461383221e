// The magnifier: a window over the whole screen that shows the screen as it was when it opened.
// While the left button is held a lens (square or round, with an optional frame) follows the
// pointer and shows what lies under it magnified. Escape or the right button closes it. On X11 it
// magnifies the whole screen; where the screen cannot be read, the viewer's own window.
#pragma once

#include "core/settings/ZoomOptions.h"

#include <QImage>
#include <QWidget>

namespace zel::viewer {

struct LensOptions
{
    int factor = 3;
    int width = 100;
    bool rounded = false;
    bool border = false;
    bool smooth = false;
};

LensOptions lensOptionsFrom(const core::ZoomOptions& zoom);

// The lens's picture: the square of `screen` around `centre` that the lens magnifies, enlarged to
// the lens's side.
QImage lensPicture(const QImage& screen, QPoint centre, const LensOptions& options);

class Magnifier : public QWidget
{
    Q_OBJECT
public:
    Magnifier(QImage screen, LensOptions options, QWidget* parent = nullptr);
    bool pressed() const { return pressed_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect lensRect() const;

    QImage screen_;
    LensOptions options_;
    bool pressed_ = false;
    QPoint pointer_;
};

// Opens the magnifier over the screen of `owner`.
void showMagnifier(QWidget* owner, const core::ZoomOptions& zoom);

} // namespace zel::viewer
