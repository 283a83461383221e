/*
 * Builds the form row by row, disables its inputs in one loop and wires the button box to close
 * the dialog. No input is kept in a member or read back, so the two buttons differ only in the
 * result code that the dialog returns.
 */
#include "viewer/dialogs/CanvasDialog.h"

#include "widgets/Help.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zel::viewer {

CanvasDialog::CanvasDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr(" 画布"));
    auto* layout = new QVBoxLayout(this);
    // The inner layouts start without a parent and get one when they are added to an outer layout,
    // while the widgets belong to the dialog from the start.
    auto* form = new QFormLayout;
    auto* fileRow = new QHBoxLayout;
    auto* file = new QLineEdit(this);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    fileRow->addWidget(file, 1);
    fileRow->addWidget(browse);
    form->addRow(tr("用作为画布的文件:"), fileRow);
    auto* sizeRow = new QHBoxLayout;
    auto* resize = new QCheckBox(tr("大小调整为:"), this);
    auto* width = new QSpinBox(this);
    auto* height = new QSpinBox(this);
    auto* keep = new QCheckBox(tr("保持属性"), this);
    sizeRow->addWidget(resize);
    sizeRow->addWidget(width);
    sizeRow->addWidget(new QLabel(QStringLiteral("x"), this));
    sizeRow->addWidget(height);
    sizeRow->addWidget(keep);
    form->addRow(sizeRow);
    auto* inset = new QSpinBox(this);
    inset->setRange(1, 10);
    inset->setValue(1);
    form->addRow(tr("注入:"), inset);
    layout->addLayout(form);
    // The list needs its element type spelled out, because the controls have different pointer
    // types and none could be deduced. The labels are not in it and keep their normal look.
    for (QWidget* control :
        std::initializer_list<QWidget*>{file, browse, resize, width, height, keep, inset})
        control->setEnabled(false);
    auto* buttons = new QDialogButtonBox(this);
    // The role, not the text, decides whether a click emits accepted or rejected.
    buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    widgets::addHelpButton(*buttons, *this, {});
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace zel::viewer
