// " 选择图像...": picks one picture of a file that holds several, with a slider.
#pragma once

#include <QDialog>

class QLabel;
class QSlider;

namespace zel::viewer {

class FrameChooserDialog : public QDialog
{
    Q_OBJECT
public:
    FrameChooserDialog(int count, QWidget* parent);
    // The chosen picture, from 1.
    int chosen() const;
    QSlider* slider() const { return slider_; }

private:
    QSlider* slider_;
    QLabel* text_;
};

} // namespace zel::viewer
