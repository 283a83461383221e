// A sunken picture box of a fixed size that shows its picture centred, at its own size or reduced
// to fit, as the rotate, shear and red-eye dialogs show a sample before and after their operation.
#pragma once

#include <QFrame>
#include <QImage>

namespace zel::viewer {

class PreviewBox : public QFrame
{
public:
    explicit PreviewBox(QWidget* parent = nullptr);
    static constexpr QSize size{150, 138};
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // Where the picture lies in the box's coordinates, and the pixel under a point of the box
    // (outside the picture when the point is).
    QPoint pixelAt(QPointF point) const;
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

// The box-sized middle of a picture, clipped to it: the sample a preview works on.
QImage middleOf(const QImage& picture, QSize size);

} // namespace zel::viewer
