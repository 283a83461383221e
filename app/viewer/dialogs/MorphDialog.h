// "渐变": an animated GIF that changes the viewed picture into another one over a number of
// pictures in between.
#pragma once

#include <QDialog>
#include <QImage>

class QLineEdit;
class QSpinBox;

namespace zel::viewer {

class MorphDialog : public QDialog
{
    Q_OBJECT
public:
    MorphDialog(const QImage& picture, const QString& folder, QWidget* parent);
    void accept() override;
    QLineEdit* folder() const { return folder_; }
    QLineEdit* name() const { return name_; }
    QLineEdit* target() const { return target_; }
    QSpinBox* between() const { return between_; }

private:
    const QImage& picture_;
    QLineEdit* folder_;
    QLineEdit* name_;
    QLineEdit* target_;
    QSpinBox* between_;
};

} // namespace zel::viewer
