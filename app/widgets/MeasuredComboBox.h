// A combo box that measures the texts of its items once. Qt measures every item for the size
// hint, again for the minimum size hint, and again after the window is laid out; for the lists
// of hundreds of formats that was most of the main window's start. Of a long list only the rows
// that may be the widest are shaped. The sizes are those Qt gives:
// the width found when first asked stays when the items change, as Qt's own does, and is
// measured again when the font or the style changes.
#pragma once

#include <QComboBox>
#include <QSize>

#include <optional>

namespace zel::widgets {

class MeasuredComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit MeasuredComboBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    QSize widestRowsHint() const;

    mutable std::optional<QSize> hint_;
    mutable std::optional<QSize> minimumHint_;
};

} // namespace zel::widgets
