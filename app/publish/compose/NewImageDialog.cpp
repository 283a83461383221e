/*
 * Lets the user set up a new picture and makes it as a plain colour or a gradient. The dialog
 * keeps the size as typed, with a unit for each side, and turns it into pixels in stored(), where
 * the caller's request is completed. makeNewImage works from such a request alone and does not
 * need the dialog. Lengths are converted by way of inches, at 96 pixels to the inch.
 */
#include "publish/compose/NewImageDialog.h"

#include "base/Text.h"
#include "magick/Operations.h"
#include "publish/share/QtPictures.h"
#include "widgets/StoredColour.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPalette>

#include <cmath>

namespace zel::publish {

namespace {

constexpr int largestSide = 16000;

double perInch(LengthUnit unit)
{
    switch (unit) {
    case LengthUnit::Centimetre:
        return 2.54;
    case LengthUnit::Inch:
        return 1;
    case LengthUnit::Pixel:
        return 96;
    }
    return 1;
}

// unit is a row of the unit list cast to LengthUnit, so the list and the enum must share one
// order. 10 cm is 10 / 2.54 * 96 = 377.95, rounded to 378.
int pixels(double value, int unit)
{
    return int(std::lround(convertLength(value, LengthUnit(unit), LengthUnit::Pixel)));
}

// A size edit whose number follows its unit list: changing the unit converts the number.
void followUnit(widgets::FormField& number, widgets::FormField& unit)
{
    auto* box = qobject_cast<QDoubleSpinBox*>(number.editor());
    auto* list = qobject_cast<QComboBox*>(unit.editor());
    if (!box || !list)
        return;
    // The unit that the shown number is in. Both handlers below share it after this function has
    // returned, hence the shared pointer.
    auto last = std::make_shared<int>(list->currentIndex());
    QObject::connect(list, &QComboBox::currentIndexChanged, box, [box, last](int now) {
        if (now < 0)
            return;
        // 2.54 with last at centimetres becomes 1 in inches, and 96 when the list then goes on to
        // pixels.
        if (*last >= 0)
            box->setValue(convertLength(box->value(), LengthUnit(*last), LengthUnit(now)));
        *last = now;
    });
    // A number entered while the list shows a unit is meant in that unit, so last is brought up to
    // date.
    QObject::connect(
        box, &QDoubleSpinBox::valueChanged, list, [list, last] { *last = list->currentIndex(); });
}

} // namespace

double convertLength(double value, LengthUnit from, LengthUnit to)
{
    return value / perInch(from) * perInch(to);
}

Result<QImage> makeNewImage(const NewImageRequest& request)
{
    if (request.width < 1 || request.height < 1 || request.width > largestSide
        || request.height > largestSide)
        return fail("a new picture is 1 to 16000 pixels a side");
    // A plain picture is a gradient between two equal colours, so one call makes both kinds.
    const int from = request.isPlain ? request.colour : request.gradientFrom;
    const int to = request.isPlain ? request.colour : request.gradientTo;
    auto picture
        = magick::generated("gradient:" + hexColour(uint32_t(from)) + "-" + hexColour(uint32_t(to)),
            request.width, request.height);
    if (!picture)
        return fail(picture.error());
    return toQImage(*picture);
}

NewImageDialog::NewImageDialog(NewImageRequest& request, QWidget* parent)
    : FormDialog(QStringLiteral(" 新建图像"), parent)
    , request_(request)
{
    // All three colours start as the palette's button colour, replacing what the caller put in the
    // request.
    const int face = widgets::toStored(QApplication::palette().color(QPalette::Button));
    request.colour = request.gradientFrom = request.gradientTo = face;
    const QStringList units{QStringLiteral("cm"), QStringLiteral("英寸"), QStringLiteral("像素")};
    widgets::Form& form = this->form();
    form.group(QStringLiteral("大小"));
    auto& width = form.number(QStringLiteral("宽度:"), width_, 0, 100000, 2);
    form.besidePrevious();
    auto& widthUnit = form.choice(QString(), widthUnit_, units);
    auto& height = form.number(QStringLiteral("高度:"), height_, 0, 100000, 2);
    form.besidePrevious();
    auto& heightUnit = form.choice(QString(), heightUnit_, units);
    sizeFields_ = {&width, &widthUnit, &height, &heightUnit};
    const QString refusal = QStringLiteral("请输入正确的数值。\n\n如:  100\n  15.04");
    auto sizeRule = [refusal](widgets::FormField& number, widgets::FormField& unit) {
        // Rounds as stored() does, so the size checked is the size kept. 0.01 cm gives 0 pixels
        // and is refused, 423 cm gives 15987 and passes, 424 cm gives 16025 and is refused. A
        // missing spin box counts as 0.
        number.rule([&number, &unit, refusal] {
            auto* box = qobject_cast<QDoubleSpinBox*>(number.editor());
            const int side = box ? pixels(box->value(), unit.current()) : 0;
            return side < 1 || side > largestSide ? refusal : QString();
        });
    };
    sizeRule(width, widthUnit);
    sizeRule(height, heightUnit);
    form.group(QStringLiteral("背景"));
    background_ = request.isPlain ? 0 : 1;
    auto& kind
        = form.radios(QString(), background_, {QStringLiteral("颜色:"), QStringLiteral("渐变色:")});
    auto plain = [](int row) { return row == 0; };
    auto gradient = [](int row) { return row == 1; };
    form.colour(QStringLiteral("颜色:"), request.colour).enabledWhen(kind, plain);
    form.colour(QStringLiteral("始:"), request.gradientFrom).enabledWhen(kind, gradient);
    form.colour(QStringLiteral("终:"), request.gradientTo).enabledWhen(kind, gradient);
    form.group(QStringLiteral("名称"));
    form.text(request.name, 127);
    form.endGroup();
}

void NewImageDialog::showEvent(QShowEvent* event)
{
    FormDialog::showEvent(event);
    // Once the stored values are shown, a change of unit converts the number.
    if (!followingUnits_) {
        // The connections are made once, even if the dialog is shown again.
        followUnit(*sizeFields_[0], *sizeFields_[1]);
        followUnit(*sizeFields_[2], *sizeFields_[3]);
        followingUnits_ = true;
    }
}

// Needs width_, height_ and their units filled in from the form. background_ is a row, so it is
// turned round for the request: row 0, the plain colour, is kept as isPlain 1.
void NewImageDialog::stored()
{
    request_.width = pixels(width_, widthUnit_);
    request_.height = pixels(height_, heightUnit_);
    request_.isPlain = background_ == 0 ? 1 : 0;
    if (request_.name.empty())
        request_.name = "未命名";
}

} // namespace zel::publish
