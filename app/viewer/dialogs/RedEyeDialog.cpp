#include "viewer/dialogs/RedEyeDialog.h"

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

bool near(int value, int wanted, int tolerance)
{
    return value >= wanted - tolerance && value <= wanted + tolerance;
}

} // namespace

QImage withoutRedEye(const QImage& picture, QRect area, QColor from, QColor to, int tolerance)
{
    QImage result = picture.convertToFormat(QImage::Format_RGBA8888);
    const QRect inside = area.intersected(result.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        uchar* row = result.scanLine(y);
        for (int x = inside.left(); x <= inside.right(); ++x) {
            uchar* pixel = row + 4 * x;
            if (near(pixel[0], from.red(), tolerance) && near(pixel[1], from.green(), tolerance)
                && near(pixel[2], from.blue(), tolerance)) {
                pixel[0] = uchar(to.red());
                pixel[1] = uchar(to.green());
                pixel[2] = uchar(to.blue());
            }
        }
    }
    return result;
}

RedEyeDialog::RedEyeDialog(EditTarget& target, QRect area, QWidget* parent)
    : EditDialog(tr(" 红眼"), target, parent)
    , area_(area.intersected(target.current().rect()))
    , region_(target.current().copy(area_))
    , before_(new QLabel(this))
    , fromSwatch_(new QLabel(this))
    , toSwatch_(new QLabel(this))
    , tolerance_(new QSpinBox(this))
{
    const QPixmap shown = QPixmap::fromImage(region_.scaled(
        region_.size().boundedTo(QSize(240, 240)), Qt::KeepAspectRatio, Qt::FastTransformation));
    before_->setPixmap(shown);
    before_->setFixedSize(shown.size());
    before_->setCursor(Qt::CrossCursor);
    before_->installEventFilter(this);
    body()->addWidget(before_, 0, Qt::AlignCenter);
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
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        const QPoint pixel(int(at.x() * region_.width() / before_->width()),
            int(at.y() * region_.height() / before_->height()));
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

} // namespace zel::viewer
