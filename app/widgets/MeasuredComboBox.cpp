#include "widgets/MeasuredComboBox.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace zel::widgets {

namespace {

// Below this many rows Qt's own measuring is quick enough.
constexpr int manyRows = 64;

} // namespace

MeasuredComboBox::MeasuredComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

QSize MeasuredComboBox::sizeHint() const
{
    if (!hint_)
        hint_ = widestRowsHint();
    return *hint_;
}

QSize MeasuredComboBox::minimumSizeHint() const
{
    // Without a minimum length Qt measures the minimum as it measures the hint.
    if (!minimumHint_)
        minimumHint_ = minimumContentsLength() == 0 ? sizeHint() : QComboBox::minimumSizeHint();
    return *minimumHint_;
}

// Qt's hint is that of the widest row. Shaping a row's text is what costs, so the rows are first
// measured roughly, as the sum of their letters' advances, and only those that the rough width
// says may be the widest are shaped: kerning and the overhang of the first and last letters never
// widen a text by more than the slack. A box of those rows alone, made as this one, then gives
// Qt's own hint.
QSize MeasuredComboBox::widestRowsHint() const
{
    const int rows = count();
    if (rows < manyRows || sizeAdjustPolicy() == AdjustToMinimumContentsLengthWithIcon
        || style() != QApplication::style())
        return QComboBox::sizeHint();
    for (int row = 0; row < rows; ++row)
        if (!itemIcon(row).isNull())
            return QComboBox::sizeHint();

    // The plain advance of each letter, measured once: the rows share a few hundred letters.
    const QFontMetricsF letters(font());
    QHash<char16_t, qreal> advances;
    const auto roughWidth = [&](const QString& text) {
        qreal width = 0;
        for (const QChar letter : text) {
            if (letter.isSurrogate())
                return qreal(std::numeric_limits<int>::max() / 4); // shaped, to be sure
            auto found = advances.constFind(letter.unicode());
            if (found == advances.constEnd())
                found = advances.insert(letter.unicode(), letters.horizontalAdvance(letter));
            width += *found;
        }
        return width;
    };
    std::vector<std::pair<qreal, int>> estimates; // rough width, row
    estimates.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row)
        estimates.emplace_back(roughWidth(itemText(row)), row);
    std::sort(estimates.begin(), estimates.end(), std::greater<>());

    const QFontMetrics exact = fontMetrics();
    const int slack = 2 * exact.height();
    QComboBox widest;
    widest.setFont(font());
    widest.setEditable(isEditable());
    widest.setFrame(hasFrame());
    widest.setIconSize(iconSize());
    widest.setSizeAdjustPolicy(sizeAdjustPolicy());
    widest.setMinimumContentsLength(minimumContentsLength());
    widest.setPlaceholderText(placeholderText());
    int width = 0;
    for (const auto& [estimate, row] : estimates) {
        if (estimate * 1.05 + slack < width)
            break;
        const QString text = itemText(row);
        width = std::max(width, exact.boundingRect(text).width());
        widest.addItem(text);
    }
    return widest.sizeHint();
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
