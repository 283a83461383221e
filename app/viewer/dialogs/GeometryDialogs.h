// The geometry dialogs: resize to a typed size or to a preset, rotate and shear.
#pragma once

#include "viewer/dialogs/EditDialog.h"

#include <QColor>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

namespace zel::viewer {

// The resampling filters, in the order of the dialogs' lists.
QStringList resizeFilters();

class ResizeDialog : public EditDialog
{
    Q_OBJECT
public:
    ResizeDialog(EditTarget& target, QWidget* parent);

protected:
    Result<QImage> apply(const QImage& picture) override;

private:
    QSpinBox* width_;
    QSpinBox* height_;
    QCheckBox* keep_;
    QComboBox* filter_;
};

struct PresetSize
{
    const char* text;
    int width; // 0: half the picture, -1: twice the picture
    int height;
};

class PresetResizeDialog : public EditDialog
{
    Q_OBJECT
public:
    PresetResizeDialog(EditTarget& target, QWidget* parent);
    static QSize sizeOf(const PresetSize& preset, QSize picture);

protected:
    Result<QImage> apply(const QImage& picture) override;

private:
    QComboBox* preset_;
    QRadioButton* resample_;
    QComboBox* filter_;
};

class PreviewBox;

// Rotate (one angle) and shear (two angles) share their layout. Test turns the middle of the
// picture, the size of the left box, and shows it in the right one; the viewer is left alone.
class TurnDialog : public EditDialog
{
    Q_OBJECT
public:
    enum class Kind
    {
        Rotate,
        Shear,
    };
    TurnDialog(Kind kind, EditTarget& target, QWidget* parent);
    const PreviewBox& preview() const { return *preview_; }

protected:
    Result<QImage> apply(const QImage& picture) override;
    Result<QImage> trial() override;
    void showTrial(const QImage* trial) override;
    void resetControls() override;

private:
    double signedAngle(const QSpinBox* field) const;

    Kind kind_;
    PreviewBox* shown_;
    PreviewBox* preview_;
    QImage base_;
    QSpinBox* first_;
    QSpinBox* second_ = nullptr;
    QRadioButton* anticlockwise_;
    QColor background_ = Qt::white;
};

// " Zelmorand": the picture's resolution in dots per inch; the pixels do not change.
class DensityDialog : public EditDialog
{
    Q_OBJECT
public:
    DensityDialog(EditTarget& target, QWidget* parent);

protected:
    Result<QImage> apply(const QImage& picture) override;

private:
    QSpinBox* horizontal_;
    QSpinBox* vertical_;
};

} // namespace zel::viewer
