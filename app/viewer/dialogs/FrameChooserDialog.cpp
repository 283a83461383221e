/*
 * Lets the user slide to one picture of several, with a label that follows the slider and chosen()
 * reading the position back from it.
 */
#include "viewer/dialogs/FrameChooserDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace zel::viewer {

FrameChooserDialog::FrameChooserDialog(int count, QWidget* parent)
    : QDialog(parent)
    , slider_(new QSlider(Qt::Horizontal, this))
    , text_(new QLabel(this))
{
    setWindowTitle(tr(" 选择图像..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("选择显示的图像:"), this));
    // A count below 1 still leaves the slider the single position 1.
    slider_->setRange(1, std::max(count, 1));
    slider_->setPageStep(1);
    layout->addWidget(slider_);
    text_->setAlignment(Qt::AlignCenter);
    layout->addWidget(text_);
    const auto show = [this, count](int position) {
        text_->setText(QStringLiteral("%1 / %2").arg(position).arg(count));
    };
    // setRange() has already moved the slider from 0 to 1, before the connection exists, so the
    // first text is set by hand.
    show(1);
    connect(slider_, &QSlider::valueChanged, this, show);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

int FrameChooserDialog::chosen() const
{
    return slider_->value();
}

} // namespace zel::viewer
