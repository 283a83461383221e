// Laying a second picture over the viewed one: the clipboard picture with a chosen operator
// ("Zelmorand - 从剪贴板粘贴"), a mask from a folder of masks ("蒙板") and the signature's settings
// ("签名"). Each accepted result is one undo step.
#pragma once

#include "core/settings/Settings.h"
#include "viewer/dialogs/EditDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace zel::viewer {

class PasteDialog : public EditDialog
{
    Q_OBJECT
public:
    PasteDialog(EditTarget& target, QImage pasted, QWidget* parent);
    QComboBox* operators() const { return operators_; }

protected:
    Result<QImage> apply(const QImage& picture) override;

private:
    QImage pasted_;
    QComboBox* operators_;
};

class MaskDialog : public EditDialog
{
    Q_OBJECT
public:
    MaskDialog(EditTarget& target, core::Settings& settings, QWidget* parent);
    void accept() override;
    // Lists the masks of a folder: pictures that are not hidden and not empty.
    void fillList(const QString& folder);
    QListWidget* list() const { return list_; }
    QLineEdit* file() const { return file_; }

protected:
    Result<QImage> apply(const QImage& picture) override;

private:
    core::Settings& settings_;
    QLineEdit* folder_;
    QCheckBox* keepFolder_;
    QCheckBox* blend_;
    QSpinBox* blendValue_;
    QListWidget* list_;
    QLineEdit* file_;
};

class SignatureDialog : public QDialog
{
    Q_OBJECT
public:
    SignatureDialog(core::FilterSettings& filters, const std::string& startFolder, QWidget* parent);
    void accept() override;

private:
    core::FilterSettings& filters_;
    QLineEdit* file_;
    QCheckBox* blend_;
    QSpinBox* blendValue_;
    QComboBox* position_;
};

// The picture with the signature of the settings on it: the current picture, edits included.
Result<QImage> withSignature(const QImage& picture, const core::FilterSettings& filters);
// A slide mount drawn around the picture, which keeps its size.
QImage inSlideFrame(const QImage& picture);

} // namespace zel::viewer
