/*
 * Drives one picture operation through a trial and a final run. Both test() and accept() go
 * through run(), which does the work in the background and hands back a picture, an error, or
 * nothing when it was stopped. tested_ and trial_ record a trial still on display, and undoTest(),
 * accept() and reject() each take it down.
 */
#include "viewer/dialogs/EditDialog.h"
#include "widgets/ErrorText.h"

#include "viewer/BackgroundWork.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace zel::viewer {

EditDialog::EditDialog(const QString& title, EditTarget& target, QWidget* parent, bool withTest)
    : QDialog(parent)
    , target_(target)
    , body_(new QVBoxLayout)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body_);
    auto* buttons = new QDialogButtonBox(this);
    if (withTest) {
        testButton_ = buttons->addButton(tr("测试"), QDialogButtonBox::ActionRole);
        undoButton_ = buttons->addButton(tr("撤消"), QDialogButtonBox::ActionRole);
        connect(testButton_, &QPushButton::clicked, this, &EditDialog::test);
        connect(undoButton_, &QPushButton::clicked, this, &EditDialog::undoTest);
    }
    buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &EditDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EditDialog::reject);
    layout->addWidget(buttons);
}

std::optional<Result<QImage>> EditDialog::run(bool forTrial)
{
    // The window keeps painting while the picture is made; the controls wait meanwhile.
    const QImage picture = target_.current();
    // A placeholder that the work overwrites. It and the picture are captured by reference, so
    // both must outlive the work.
    Result<QImage> result = fail("");
    if (!runInBackground(
            this, [&](magick::Watch&) { result = forTrial ? trial() : apply(picture); }))
        return std::nullopt;
    return result;
}

void EditDialog::showError(const Error& error)
{
    QMessageBox::critical(
        this, QStringLiteral("Zelmorand"), widgets::failureText(tr("无法修改此图像。"), error));
}

void EditDialog::test()
{
    auto run = this->run(true);
    if (!run)
        return;
    auto& result = *run;
    if (!result) {
        showError(result.error());
        return;
    }
    // Kept in a member because showTrial() passes on a pointer, which must not refer to a local.
    trial_ = std::move(*result);
    tested_ = true;
    showTrial(&trial_);
}

void EditDialog::undoTest()
{
    // Without a trial on display nothing happens, so the controls keep their values.
    if (!tested_)
        return;
    tested_ = false;
    trial_ = QImage();
    showTrial(nullptr);
    resetControls();
}

void EditDialog::accept()
{
    // The trial is the result of the controls as they were at Test; they may have changed since.
    auto run = this->run(false);
    if (!run)
        return;
    auto& result = *run;
    if (!result) {
        showError(result.error());
        return;
    }
    tested_ = false;
    trial_ = QImage();
    // The trial is taken down before the edit is pushed. The call goes to the target and not to
    // the virtual showTrial(), as a dialog's own preview closes with the dialog.
    target_.showTrial(nullptr);
    target_.pushEdit(std::move(*result));
    QDialog::accept();
}

void EditDialog::reject()
{
    if (tested_)
        showTrial(nullptr);
    tested_ = false;
    QDialog::reject();
}

} // namespace zel::viewer
