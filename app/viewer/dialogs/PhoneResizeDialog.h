// " 调整大小 (电话)": resizes the picture to the screen of a telephone chosen from a tree of makers
// and models, read from "telephones.ini".
#pragma once

#include "viewer/dialogs/EditDialog.h"
#include "viewer/dialogs/Telephones.h"

class QComboBox;
class QRadioButton;
class QTreeWidget;

namespace zel::viewer {

class PhoneResizeDialog : public EditDialog
{
    Q_OBJECT
public:
    PhoneResizeDialog(
        EditTarget& target, const std::vector<TelephoneMaker>& telephones, QWidget* parent);
    void accept() override;
    QTreeWidget* tree() const { return tree_; }

protected:
    Result<QImage> apply(const QImage& picture) override;

private:
    QSize chosenSize() const;

    QTreeWidget* tree_;
    QRadioButton* resample_;
    QComboBox* filter_;
};

} // namespace zel::viewer
