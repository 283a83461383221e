// " 红眼": within the selected area, every pixel whose red, green and blue each lie within the
// tolerance of the colour to change takes the replacement colour. Both colours are picked by
// clicking the area's picture on the left; Test shows the changed area on the right. The colours
// are kept for the next time.
#pragma once

#include "viewer/dialogs/EditDialog.h"

#include <QColor>
#include <QRect>

class QLabel;
class QSpinBox;

namespace zel::viewer {

class PreviewBox;

QImage withoutRedEye(const QImage& picture, QRect area, QColor from, QColor to, int tolerance);

class RedEyeDialog : public EditDialog
{
    Q_OBJECT
public:
    RedEyeDialog(EditTarget& target, QRect area, QWidget* parent);
    void setColours(QColor from, QColor to);
    const PreviewBox& preview() const { return *after_; }

protected:
    Result<QImage> apply(const QImage& picture) override;
    Result<QImage> trial() override;
    void showTrial(const QImage* trial) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSwatches();

    QRect area_;
    QImage region_;
    PreviewBox* before_;
    PreviewBox* after_;
    QLabel* fromSwatch_;
    QLabel* toSwatch_;
    QSpinBox* tolerance_;
    int picking_ = 0; // 1: the colour to change, 2: the replacement
};

} // namespace zel::viewer
