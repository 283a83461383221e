/*
 * Shows colours as swatches with hexadecimal text, and replaces one colour of a picture through
 * ImageMagick. The picker and the info dialog only display the colour they are given.
 * ReplaceColourDialog gathers a tolerance, a new colour and an optional area; its apply turns them
 * into an option list with replaceOptions and runs that list on the picture.
 */
#include "viewer/dialogs/ColourDialogs.h"

#include "magick/Operations.h"
#include "viewer/Picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zel::viewer {

namespace {

// An invalid colour gets the border alone. Its name() would read as black, so an unset colour
// could not be told from a real black one.
QLabel* swatch(QColor colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(40, 20);
    label->setStyleSheet(colour.isValid()
            ? QStringLiteral("background: %1; border: 1px solid gray").arg(colour.name())
            : QStringLiteral("border: 1px solid gray"));
    return label;
}

QDialogButtonBox* okButton(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QObject::tr("确定"), QDialogButtonBox::AcceptRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    return buttons;
}

} // namespace

QString displayText(QColor colour)
{
    // Each component is padded to two digits, so 10, 5, 255 gives "# 0A 05 FF". ColourInfoDialog
    // cuts off the first two characters and relies on this prefix.
    return QStringLiteral("# %1 %2 %3")
        .arg(colour.red(), 2, 16, QLatin1Char('0'))
        .arg(colour.green(), 2, 16, QLatin1Char('0'))
        .arg(colour.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

ColourPickerDialog::ColourPickerDialog(QColor colour, QWidget* parent)
    : QDialog(parent)
    , keep_(new QCheckBox(tr("选定"), this))
{
    setWindowTitle(QStringLiteral("Zelmorand"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(tr("红:"), new QLabel(QString::number(colour.red()), this));
    form->addRow(tr("绿:"), new QLabel(QString::number(colour.green()), this));
    form->addRow(tr("蓝:"), new QLabel(QString::number(colour.blue()), this));
    form->addRow(swatch(colour, this));
    auto* html = new QHBoxLayout;
    const QString text = displayText(colour);
    html->addWidget(new QLabel(text, this));
    auto* copy = new QPushButton(tr("复制"), this);
    // The text is captured by value because the click comes after the constructor has returned.
    // The clipboard gets it exactly as the label shows it, spaces included.
    connect(
        copy, &QPushButton::clicked, this, [text] { QApplication::clipboard()->setText(text); });
    html->addWidget(copy);
    form->addRow(QStringLiteral("HTML:"), html);
    form->addRow(keep_);
    layout->addLayout(form);
    layout->addWidget(okButton(this));
}

// The check box lives as long as the dialog, so the caller can still ask after the dialog has
// closed, but not after it is destroyed.
bool ColourPickerDialog::keep() const
{
    return keep_->isChecked();
}

ColourInfoDialog::ColourInfoDialog(QColor colour, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral(" Zelmorand"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(tr("透明色:"), swatch(colour, this));
    form->addRow(QStringLiteral("Hexa:"), new QLabel(displayText(colour).mid(2), this));
    layout->addLayout(form);
    layout->addWidget(okButton(this));
}

// The order of the options matters: the fuzz, the region and the fill colour have to be set before
// -opaque, which uses them. A tolerance of 10 becomes 2570, and 255 becomes 65535, the full 16-bit
// range.
std::vector<std::string> replaceOptions(QColor from, QColor to, int tolerance, QRect region)
{
    // Samples are 16-bit: a tolerance typed in 8-bit steps is 257 of ImageMagick's units.
    std::vector<std::string> options{"-fuzz", std::to_string(tolerance * 257)};
    // An area 30 wide and 40 high at (10, 20) becomes "30x40+10+20" and limits the replacement to
    // it. An empty rectangle adds no option, so the whole picture is changed.
    if (!region.isEmpty())
        options.insert(options.end(),
            {"-region",
                std::to_string(region.width()) + "x" + std::to_string(region.height()) + "+"
                    + std::to_string(region.x()) + "+" + std::to_string(region.y())});
    options.insert(
        options.end(), {"-fill", to.name().toStdString(), "-opaque", from.name().toStdString()});
    return options;
}

ReplaceColourDialog::ReplaceColourDialog(
    EditTarget& target, QColor colour, QRect selection, QWidget* parent)
    : EditDialog(tr(" 替换"), target, parent)
    , colour_(colour)
    , selection_(selection)
    , tolerance_(new QSpinBox(this))
    , replacementSwatch_(swatch(QColor(), this))
    , onlySelection_(new QCheckBox(tr("仅应用在选择的区域"), this))
{
    auto* form = new QFormLayout;
    auto* chosen = new QHBoxLayout;
    chosen->addWidget(swatch(colour, this));
    chosen->addWidget(new QLabel(displayText(colour), this));
    chosen->addStretch();
    form->addRow(tr("选择的颜色:"), chosen);
    tolerance_->setRange(0, 255);
    form->addRow(tr("容差:"), tolerance_);
    auto* replacement = new QHBoxLayout;
    auto* choose = new QPushButton(QStringLiteral("..."), this);
    replacement->addWidget(replacementSwatch_);
    replacement->addWidget(choose);
    replacement->addStretch();
    form->addRow(tr("替换为:"), replacement);
    // Without a selection there is no area to keep the change to.
    onlySelection_->setEnabled(!selection.isEmpty());
    form->addRow(onlySelection_);
    body()->addLayout(form);
    // The colour dialog starts on black until a replacement has been chosen. Cancelling it returns
    // an invalid colour, which leaves the earlier choice in place.
    connect(choose, &QPushButton::clicked, this, [this] {
        const QColor picked = QColorDialog::getColor(
            replacement_.isValid() ? replacement_ : QColor(Qt::black), this);
        if (picked.isValid())
            setReplacement(picked);
    });
}

// Keeps the colour and its swatch in step. Until this has been called with a valid colour, apply
// refuses to run.
void ReplaceColourDialog::setReplacement(QColor colour)
{
    replacement_ = colour;
    replacementSwatch_->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid gray").arg(colour.name()));
}

Result<QImage> ReplaceColourDialog::apply(const QImage& picture)
{
    if (!replacement_.isValid())
        return fail(tr("请选择新建的颜色。").toStdString());
    // With the box unticked the selection is dropped: the default rectangle is empty, which
    // replaceOptions takes as the whole picture.
    const QRect region = onlySelection_->isChecked() ? selection_ : QRect();
    const auto options = replaceOptions(colour_, replacement_, tolerance_->value(), region);
    return throughMagick(
        picture, [&](const magick::Image& image) { return magick::withOptions(image, options); });
}

} // namespace zel::viewer
