/*
 * Replaces one colour by another inside a selected area, with a trial on a copy of that area. A
 * "..." button arms picking_, the next press on the left box reads a colour from region_, and the
 * swatches follow. The two colours live in file-wide variables, so every opening of the dialog
 * shares them, while the tolerance belongs to the one dialog. apply() and trial() run the same
 * replacement, on the whole picture and on region_.
 */
#include "viewer/dialogs/RedEyeDialog.h"

#include "viewer/Picture.h"
#include "viewer/dialogs/PreviewBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

namespace zel::viewer {

namespace {

// Kept from one opening to the next, for the next eye of the same photograph.
QColor rememberedFrom = Qt::black;
QColor rememberedTo = Qt::black;

// Both ends count. The sums are plain ints, so a value of 3 with tolerance 10 is tested against -7
// to 13 without wrapping.
bool near(int value, int wanted, int tolerance)
{
    return value >= wanted - tolerance && value <= wanted + tolerance;
}

} // namespace

QImage withoutRedEye(const QImage& picture, QRect area, QColor from, QColor to, int tolerance)
{
    QImage result = picture.convertToFormat(editFormat(picture));
    // Clipping keeps the row and pixel offsets below within the image; an area wholly outside
    // leaves nothing to loop over.
    const QRect inside = area.intersected(result.rect());
    // A 16-bit picture is compared and changed at 16 bits: the tolerance, a number of levels of
    // 255, covers 257 times as many there, and the colours take their 16-bit values.
    const bool deep = isDeep(result);
    // With tolerance 10 a deep picture accepts 2570 steps either way, the same share of the range
    // as 10 of 255.
    const int scale = deep ? 257 : 1;
    const QRgba64 wanted = from.rgba64();
    const QRgba64 taken = to.rgba64();
    const int red = deep ? wanted.red() : from.red();
    const int green = deep ? wanted.green() : from.green();
    const int blue = deep ? wanted.blue() : from.blue();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        uchar* row = result.scanLine(y);
        auto* samples = reinterpret_cast<quint16*>(row);
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (deep) {
                // Four samples make a pixel in both depths; the fourth is neither compared nor
                // written.
                quint16* pixel = samples + 4 * x;
                if (near(pixel[0], red, tolerance * scale)
                    && near(pixel[1], green, tolerance * scale)
                    && near(pixel[2], blue, tolerance * scale)) {
                    pixel[0] = taken.red();
                    pixel[1] = taken.green();
                    pixel[2] = taken.blue();
                }
                continue;
            }
            uchar* pixel = row + 4 * x;
            if (near(pixel[0], red, tolerance) && near(pixel[1], green, tolerance)
                && near(pixel[2], blue, tolerance)) {
                pixel[0] = uchar(to.red());
                pixel[1] = uchar(to.green());
                pixel[2] = uchar(to.blue());
            }
        }
    }
    return result;
}

// The member order matters: area_ is clipped first, then region_ is copied from it. When the area
// misses the picture the clipped rectangle is null and copy() takes the whole picture, so the
// boxes still show something while apply() and trial() refuse.
RedEyeDialog::RedEyeDialog(EditTarget& target, QRect area, QWidget* parent)
    : EditDialog(tr(" 红眼"), target, parent)
    , area_(area.intersected(target.current().rect()))
    , region_(target.current().copy(area_))
    , before_(new PreviewBox(this))
    , after_(new PreviewBox(this))
    , fromSwatch_(new QLabel(this))
    , toSwatch_(new QLabel(this))
    , tolerance_(new QSpinBox(this))
{
    before_->setPicture(region_);
    after_->setPicture(region_);
    before_->setCursor(Qt::CrossCursor);
    // The filter lets the dialog see presses on the left box, which has no mouse handling of its
    // own.
    before_->installEventFilter(this);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(before_);
    boxes->addWidget(after_);
    body()->addLayout(boxes);
    auto* form = new QFormLayout;
    const auto colourRow = [&](QLabel* swatch, int which) {
        auto* row = new QHBoxLayout;
        swatch->setFixedSize(40, 20);
        auto* pick = new QPushButton(QStringLiteral("..."), this);
        pick->setToolTip(tr("单击上面的图像选取颜色"));
        connect(pick, &QPushButton::clicked, this, [this, which] { picking_ = which; });
        row->addWidget(swatch);
        row->addWidget(pick);
        row->addStretch();
        return row;
    };
    form->addRow(tr("要改变的颜色:"), colourRow(fromSwatch_, 1));
    form->addRow(tr("改成的颜色:"), colourRow(toSwatch_, 2));
    tolerance_->setRange(0, 255);
    form->addRow(tr("容差:"), tolerance_);
    body()->addLayout(form);
    showSwatches();
    // Here taking the trial back puts the region back as it was.
    undoButton()->setText(tr("复位"));
}

void RedEyeDialog::setColours(QColor from, QColor to)
{
    rememberedFrom = from;
    rememberedTo = to;
    showSwatches();
}

void RedEyeDialog::showSwatches()
{
    for (const auto& [swatch, colour] :
        {std::pair{fromSwatch_, rememberedFrom}, std::pair{toSwatch_, rememberedTo}})
        swatch->setStyleSheet(
            QStringLiteral("background: %1; border: 1px solid gray").arg(colour.name()));
}

bool RedEyeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == before_ && event->type() == QEvent::MouseButtonPress && picking_ != 0
        && !region_.isNull()) {
        const QPoint pixel = before_->pixelAt(static_cast<QMouseEvent*>(event)->position());
        // Both boxes started from region_, so the pixel indexes it directly. A press beside the
        // picture changes no colour but still uses up the pick, and the button has to be clicked
        // again.
        if (region_.rect().contains(pixel)) {
            (picking_ == 1 ? rememberedFrom : rememberedTo) = region_.pixelColor(pixel);
            showSwatches();
        }
        picking_ = 0;
        return true;
    }
    return EditDialog::eventFilter(watched, event);
}

Result<QImage> RedEyeDialog::apply(const QImage& picture)
{
    if (area_.isEmpty())
        return fail(tr("请先选择区域。").toStdString());
    return withoutRedEye(picture, area_, rememberedFrom, rememberedTo, tolerance_->value());
}

Result<QImage> RedEyeDialog::trial()
{
    if (area_.isEmpty())
        return fail(tr("请先选择区域。").toStdString());
    // region_ starts at its own origin, so its full rectangle takes the place of area_, which is
    // in picture coordinates.
    return withoutRedEye(
        region_, region_.rect(), rememberedFrom, rememberedTo, tolerance_->value());
}

void RedEyeDialog::showTrial(const QImage* trial)
{
    // Without a trial the right box goes back to the untouched region.
    after_->setPicture(trial ? *trial : region_);
}

} // namespace zel::viewer
