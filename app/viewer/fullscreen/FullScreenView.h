// A borderless window over the whole screen that shows one picture at its own size, centred on
// black; a larger picture is dragged with the left button, and any key closes the window. The
// browser opens it for its chosen picture too.
#pragma once

#include <QImage>
#include <QWidget>

namespace zel::viewer {

class FullScreenView : public QWidget
{
    Q_OBJECT
public:
    explicit FullScreenView(QImage picture, QWidget* parent = nullptr);
    // The picture's top-left corner in the window.
    QPoint pictureOrigin() const;
    QPoint pan() const { return pan_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSize panRange() const;

    QImage picture_;
    QPoint pan_;
    bool panning_ = false;
    QPoint pressPoint_;
    QPoint panAtPress_;
};

// Shows the picture full screen; the window deletes itself when it closes.
void showPictureFullScreen(const QImage& picture, QWidget* owner);

} // namespace zel::viewer
