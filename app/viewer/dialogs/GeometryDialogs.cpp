/*
 * Supplies the operations of four edit dialogs that change a picture's size, angle or recorded
 * resolution. The constructors build the controls and apply() reads them when the base class asks
 * for a result, so the widgets themselves hold most of the settings. The two resize dialogs share
 * the filter list and end in resized(), with a preset's size worked out first by sizeOf(). The
 * turning dialog alone replaces the trial: it works on a small middle piece kept in base_ and
 * shows it in its own box, and its apply() serves both that piece and the whole picture.
 */
#include "viewer/dialogs/GeometryDialogs.h"

#include "magick/Operations.h"
#include "viewer/Picture.h"
#include "viewer/dialogs/PreviewBox.h"
#include "viewer/operations/Operations.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <cmath>

namespace zel::viewer {

namespace {

// Rows are looked up by the list's index, so the list must be filled in this order. A width of 0
// or -1 is a marker for sizeOf(). The photo, card and envelope rows take 72 pixels to the inch:
// 3.5 x 72 = 252, and 9.1 cm / 2.54 x 72 rounds to 258.
const PresetSize presets[] = {
    {"网页 750 x 550 像素", 750, 550},
    {"网页 600 x 440 像素", 600, 440},
    {"横幅 468 x 60 像素", 468, 60},
    {"32 x 32 像素", 32, 32},
    {"160 x 120 像素", 160, 120},
    {"320 x 200 像素", 320, 200},
    {"320 x 240 像素", 320, 240},
    {"512 x 482 像素", 512, 482},
    {"640 x 350 像素", 640, 350},
    {"640 x 480 像素", 640, 480},
    {"800 x 600 像素", 800, 600},
    {"1024 x 768 像素", 1024, 768},
    {"1280 x 960 像素", 1280, 960},
    {"1600 x 1200 像素", 1600, 1200},
    {"一半大小", 0, 0},
    {"双倍大小", -1, -1},
    {"照片 3.5 x 5 Pouces", 252, 360},
    {"照片 4 x 6 Pouces", 288, 432},
    {"照片 5 x 7 Pouces", 360, 504},
    {"访问卡 9.1 x 5.5 cm", 258, 156},
    {"访问卡 14.8 x 10.5 cm", 420, 298},
    {"信封 11 x 22 cm", 312, 624},
    {"MSN Messenger 格式", 96, 96},
    {"Samsung phone (128 x 126", 128, 126},
    {"Samsung phone (128 x 97", 128, 97},
    {"Smartphone 2002 boot screen", 176, 220},
    {"Smartphone 2002 CarrierBitmap", 176, 20},
    {"Smartphone Home Background", 176, 180},
};

QComboBox* filterList(QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->addItems(resizeFilters());
    // Index 9 is "Lanczos"; the number must change if resizeFilters() gets an entry before it.
    list->setCurrentIndex(9);
    return list;
}

QSpinBox* sizeField(int value, QWidget* parent)
{
    auto* field = new QSpinBox(parent);
    // The range comes first, since a spin box stops at 99 by default and would cut a larger
    // picture size down. A 0 can be typed here, and ResizeDialog::apply() turns it away.
    field->setRange(0, 1'000'000);
    field->setValue(value);
    return field;
}

} // namespace

QStringList resizeFilters()
{
    return {"Bessel", "Blackman", "Box", "Catrom", "Cubic", "Gaussian", "Hamming", "Hanning",
        "Hermite", "Lanczos", "Mitchell", "Point", "Quadratic", "Sinc", "Triangle"};
}

ResizeDialog::ResizeDialog(EditTarget& target, QWidget* parent)
    : EditDialog(tr(" 调整大小"), target, parent)
    , width_(sizeField(target.current().width(), this))
    , height_(sizeField(target.current().height(), this))
    , keep_(new QCheckBox(tr("保持属性"), this))
    , filter_(filterList(this))
{
    auto* group = new QGroupBox(tr("新设大小"), this);
    auto* form = new QFormLayout(group);
    form->addRow(tr("宽度:"), width_);
    form->addRow(tr("高度:"), height_);
    form->addRow(keep_);
    form->addRow(tr("使用滤镜:"), filter_);
    body()->addWidget(group);
}

Result<QImage> ResizeDialog::apply(const QImage& picture)
{
    int width = width_->value();
    int height = height_->value();
    if (width <= 0 || height <= 0)
        return fail("宽度和高度至少为 1。");
    if (keep_->isChecked()) {
        // The largest size of the picture's proportions that fits the typed one.
        const QSize fitted = picture.size().scaled(width, height, Qt::KeepAspectRatio);
        // Whole-number scaling can reach 0 on a thin picture: 1000 x 10 fitted into 50 x 50 gives
        // 50 x 0, raised here to 50 x 1.
        width = std::max(1, fitted.width());
        height = std::max(1, fitted.height());
    }
    return resized(picture, width, height, filter_->currentText().toLatin1().constData());
}

PresetResizeDialog::PresetResizeDialog(EditTarget& target, QWidget* parent)
    : EditDialog(tr(" 调整大小"), target, parent, false)
    , preset_(new QComboBox(this))
    , resample_(new QRadioButton(tr("重新取样 (质量较好)"), this))
    , filter_(filterList(this))
{
    for (const PresetSize& preset : presets)
        preset_->addItem(QString::fromUtf8(preset.text));
    auto* sizes = new QGroupBox(tr("新设大小"), this);
    (new QVBoxLayout(sizes))->addWidget(preset_);
    auto* method = new QGroupBox(tr("方式"), this);
    auto* methods = new QFormLayout(method);
    resample_->setChecked(true);
    methods->addRow(resample_);
    methods->addRow(tr("滤镜:"), filter_);
    auto* quick = new QRadioButton(tr("调整大小 (速度较快)"), this);
    methods->addRow(quick);
    // The filter list is greyed out while the quick way is chosen. The two buttons exclude each
    // other because they share a parent, so resample_ alone tells which one is set.
    connect(resample_, &QRadioButton::toggled, filter_, &QWidget::setEnabled);
    body()->addWidget(sizes);
    body()->addWidget(method);
}

// Only the width is tested for a marker. A 5 x 3 picture becomes 2 x 1 at half size and 10 x 6 at
// double size; the other presets ignore the picture's size and its proportions.
QSize PresetResizeDialog::sizeOf(const PresetSize& preset, QSize picture)
{
    if (preset.width == 0)
        return {picture.width() / 2, picture.height() / 2}; // whole pixels, rounded down
    if (preset.width < 0)
        return picture * 2;
    return {preset.width, preset.height};
}

Result<QImage> PresetResizeDialog::apply(const QImage& picture)
{
    // The first item added to the list becomes current, so the index names a row from the start.
    const QSize size = sizeOf(presets[preset_->currentIndex()], picture.size());
    // The quick way samples the nearest pixels; the better one resamples with the filter.
    const QByteArray filter = resample_->isChecked() ? filter_->currentText().toLatin1() : "Point";
    return resized(picture, size.width(), size.height(), filter.constData());
}

TurnDialog::TurnDialog(Kind kind, EditTarget& target, QWidget* parent)
    : EditDialog(kind == Kind::Rotate ? tr(" 旋转") : tr(" 修剪"), target, parent)
    , kind_(kind)
    , shown_(new PreviewBox(this))
    , preview_(new PreviewBox(this))
    , base_(middleOf(target.current(), PreviewBox::size))
    , first_(new QSpinBox(this))
    , anticlockwise_(new QRadioButton(QStringLiteral("↺"), this))
{
    shown_->setPicture(base_);
    preview_->setPicture(base_);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(shown_);
    boxes->addWidget(preview_);
    body()->addLayout(boxes);
    auto* form = new QFormLayout;
    // The angles of both dialogs go up to 100 degrees, from the 0 they open at; the arrows wrap.
    constexpr int smallest = 0;
    constexpr int largest = 100;
    first_->setRange(smallest, largest);
    first_->setWrapping(true);
    form->addRow(kind == Kind::Rotate ? tr("角度:") : tr("X 轴:"), first_);
    if (kind == Kind::Shear) {
        // second_ stays null for a rotation, so code that uses it must check the kind or the
        // pointer first.
        second_ = new QSpinBox(this);
        second_->setRange(smallest, largest);
        second_->setWrapping(true);
        form->addRow(tr("Y 轴:"), second_);
        // The keys go from the X angle to the Y angle below it, then to the direction.
        setTabOrder(first_, second_);
    }
    auto* directions = new QHBoxLayout;
    anticlockwise_->setChecked(true);
    anticlockwise_->setToolTip(tr("逆时针"));
    auto* clockwise = new QRadioButton(QStringLiteral("↻"), this);
    clockwise->setToolTip(tr("顺时针"));
    directions->addWidget(anticlockwise_);
    directions->addWidget(clockwise);
    form->addRow(directions);
    auto* colours = new QHBoxLayout;
    auto* swatch = new QLabel(this);
    swatch->setFixedSize(32, 18);
    swatch->setAutoFillBackground(true);
    // This white has to match the initial value of background_, since the swatch is not set from
    // it here.
    swatch->setStyleSheet(QStringLiteral("background: white; border: 1px solid gray"));
    auto* choose = new QPushButton(QStringLiteral("..."), this);
    connect(choose, &QPushButton::clicked, this, [this, swatch] {
        const QColor chosen = QColorDialog::getColor(background_, this);
        // An invalid colour means the chooser was cancelled; the earlier colour stays.
        if (!chosen.isValid())
            return;
        background_ = chosen;
        swatch->setStyleSheet(
            QStringLiteral("background: %1; border: 1px solid gray").arg(chosen.name()));
    });
    colours->addWidget(swatch);
    colours->addWidget(choose);
    colours->addStretch();
    form->addRow(tr("背景色:"), colours);
    body()->addLayout(form);
}

// Anticlockwise is the negative direction: a field of 30 gives -30 with that button set and 30
// with the other. A shear signs both its angles alike.
double TurnDialog::signedAngle(const QSpinBox* field) const
{
    return anticlockwise_->isChecked() ? -field->value() : field->value();
}

Result<QImage> TurnDialog::trial()
{
    if (base_.isNull())
        return fail(tr("无法显示预览。").toStdString());
    return apply(base_);
}

// Null brings the unturned piece back. The base version is not called, as it would put the small
// piece in the viewer in place of the whole picture.
void TurnDialog::showTrial(const QImage* trial)
{
    preview_->setPicture(trial ? *trial : base_);
}

void TurnDialog::resetControls()
{
    // Only the angles go back to 0; the direction and the background colour are kept.
    first_->setValue(0);
    if (second_)
        second_->setValue(0);
}

Result<QImage> TurnDialog::apply(const QImage& picture)
{
    const std::string colour = background_.name().toStdString();
    if (kind_ == Kind::Rotate) {
        const double angle = signedAngle(first_);
        return throughMagick(picture,
            [&](const magick::Image& image) { return magick::rotated(image, angle, colour); });
    }
    const double x = signedAngle(first_);
    const double y = signedAngle(second_);
    return throughMagick(
        picture, [&](const magick::Image& image) { return magick::sheared(image, x, y, colour); });
}

DensityDialog::DensityDialog(EditTarget& target, QWidget* parent)
    : EditDialog(QStringLiteral(" Zelmorand"), target, parent, false)
    , horizontal_(new QSpinBox(this))
    , vertical_(new QSpinBox(this))
{
    const QSize recorded = dotsPerInch(target.current());
    for (QSpinBox* field : {horizontal_, vertical_})
        field->setRange(1, 100'000);
    // An axis without a positive recorded value starts at 72; the two axes are decided separately.
    horizontal_->setValue(recorded.width() > 0 ? recorded.width() : 72);
    vertical_->setValue(recorded.height() > 0 ? recorded.height() : 72);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("X:"), horizontal_);
    form->addRow(QStringLiteral("Y:"), vertical_);
    body()->addLayout(form);
}

Result<QImage> DensityDialog::apply(const QImage& picture)
{
    // The copy shares its pixels until it is changed, so the version passed in keeps its own
    // resolution.
    QImage result = picture;
    setDotsPerInch(result, horizontal_->value(), vertical_->value());
    return result;
}

} // namespace zel::viewer
