#include "widgets/MeasuredComboBox.h"

#include <QEvent>

namespace zel::widgets {

MeasuredComboBox::MeasuredComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

QSize MeasuredComboBox::sizeHint() const
{
    if (!hint_)
        hint_ = QComboBox::sizeHint();
    return *hint_;
}

QSize MeasuredComboBox::minimumSizeHint() const
{
    // Without a minimum length Qt measures the minimum as it measures the hint.
    if (!minimumHint_)
        minimumHint_ = minimumContentsLength() == 0 ? sizeHint() : QComboBox::minimumSizeHint();
    return *minimumHint_;
}

void MeasuredComboBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        hint_.reset();
        minimumHint_.reset();
    }
    QComboBox::changeEvent(event);
}

} // namespace zel::widgets
